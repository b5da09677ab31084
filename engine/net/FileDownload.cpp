/*
 * Saves a reply body in three stages: the body start opens a temporary file, a frame task passes
 * blocks from the stream to the file worker, and Finalize closes the file and renames or removes
 * it. It relies on the worker running jobs in posting order, so the open comes before the writes
 * and the writes before the close. The callbacks, the frame task and the jobs share one
 * DownloadState through shared_ptr, which keeps it alive until the last of them is gone.
 */
#include "engine/net/FileDownload.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/net/DownloadStream.h"

namespace engine {
namespace {

struct DownloadState {
  std::string Target, Temp;
  std::shared_ptr<DownloadStream> Stream;
  FileDownload::Callback Done;
  HttpResponse Response;
  bool Ended = false;     // the request has ended
  bool Writing = false;   // the body is being saved (2xx reply)
  bool Draining = false;  // a frame task takes the blocks
  bool Finalizing = false;
  // Worker side.
  std::FILE* File = nullptr;
  std::atomic<bool> WriteFailed{false};
  std::string WriteError;  // set on the worker before the final completion
};

// For target "a/b.bin" in process 812 the first name is "a/b.bin.part-812-1". The process id
// separates processes and the counter separates downloads within one.
std::string TempName(const std::string& target) {
  static std::atomic<uint64_t> counter{0};
  return target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

void Finalize(HttpClient& client, const std::shared_ptr<DownloadState>& s) {
  if (s->Finalizing) return;
  s->Finalizing = true;
  bool keep = s->Writing && s->Response.Finished() && s->Response.IsSuccessStatus();
  auto saved = std::make_shared<bool>(false);
  client.Files().Post(
      [s, keep, saved] {
        bool ok = keep && !s->WriteFailed;
        if (s->File) {
          if (std::fflush(s->File) != 0 && ok) {
            s->WriteFailed = true;
            s->WriteError = "cannot write " + s->Temp;
          }
          if (std::fclose(s->File) != 0 && !s->WriteFailed) {
            s->WriteFailed = true;
            s->WriteError = "cannot close " + s->Temp;
          }
          s->File = nullptr;
        }
        // Computed again because the flush or the close may just have failed, for example when
        // buffered bytes no longer fit on the disk.
        ok = keep && !s->WriteFailed;
        std::error_code ec;
        if (ok) {
          // Both names are in the same directory, so the rename can replace an earlier file
          // without copying.
          std::filesystem::rename(s->Temp, s->Target, ec);
          if (ec) s->WriteError = "cannot rename to " + s->Target + ": " + ec.message();
          *saved = !ec;
        }
        if (!*saved) std::filesystem::remove(s->Temp, ec);
      },
      [s, saved] {
        FileDownloadResult r;
        r.Response = s->Response;
        r.Saved = *saved;
        r.FileError = s->WriteError;
        if (!r.Saved && r.FileError.empty() && s->Writing && r.Response.Finished())
          r.FileError = "reply not saved";
        if (s->Done) s->Done(r);
      });
}

}  // namespace

HttpClient::RequestId FileDownload::Start(HttpClient& client, HttpRequest request,
                                          std::string savePath, Callback done) {
  auto s = std::make_shared<DownloadState>();
  s->Target = std::move(savePath);
  s->Temp = TempName(s->Target);
  s->Stream = std::make_shared<DownloadStream>();
  s->Done = std::move(done);
  request.Stream = s->Stream;
  HttpClient* c = &client;

  auto onBodyStart = [c, s](const HttpResponse& head) {
    if (s->Draining) return;
    s->Draining = true;
    // The body of a non-2xx reply is still drained, but its blocks go back unwritten; left in the
    // queue, they would keep the stream from completing.
    s->Writing = head.IsSuccessStatus();
    if (s->Writing) {
      c->Files().Post([s] {
        std::error_code ec;
        auto parent = std::filesystem::path(s->Temp).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        s->File = std::fopen(s->Temp.c_str(), "wb");
        if (!s->File) {
          s->WriteFailed = true;
          s->WriteError = "cannot create " + s->Temp;
        }
      });
    }
    // One block a frame goes to the disk; the worker gives it back to the pool once written.
    c->AddFrameTask([c, s] {
      // One block a frame also limits the speed: 512 KiB at 60 frames a second is 30 MiB/s.
      if (auto block = s->Stream->Take()) {
        if (!s->Writing) {
          s->Stream->Return(std::move(block));
        } else {
          // std::function needs a copyable callable, so the move-only block travels inside a
          // shared_ptr.
          auto held = std::make_shared<std::unique_ptr<Block>>(std::move(block));
          c->Files().Post([s, held, pool = s->Stream->Pool()] {
            Block& b = **held;
            // After a failed open or write the remaining blocks skip the disk but are still
            // released below, so the transfer does not stall.
            if (s->File && !s->WriteFailed &&
                std::fwrite(b.Data.get(), 1, b.Size, s->File) != b.Size) {
              s->WriteFailed = true;
              s->WriteError = "cannot write " + s->Temp;
            }
            pool->Release(std::move(*held));
          });
        }
        return true;
      }
      // Ended guarantees that Response has been stored, which Finalize reads; IsComplete
      // guarantees that the last block has been posted.
      if (s->Ended && s->Stream->IsComplete()) {
        Finalize(*c, s);
        return false;
      }
      return true;
    });
  };

  auto onEnd = [c, s](HttpResponse& response) {
    s->Response = response;
    s->Ended = true;
    if (!s->Draining) Finalize(*c, s);  // no body came: nothing was opened
  };
  return client.Send(std::move(request), onEnd, onBodyStart);
}

}  // namespace engine
