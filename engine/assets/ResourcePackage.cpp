/*
 * Takes a content package from set-up to a loaded scene. The expected order is InitializeAsync,
 * RequestPackageVersionAsync, UpdatePackageManifestAsync, a downloader for the missing files and
 * then LoadSceneAsync; each step builds on _params, _storage, _manifest or _missing as earlier
 * steps left them. Disk work goes to RunOffFrame with copies of what it needs, and results are put
 * into the members only in the second callback, which reaches the package through a weak
 * reference. Version and manifest texts both come through FetchText, from the built-in folder or
 * the content server.
 */
#include "engine/assets/ResourcePackage.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetWorker.h"
#include "engine/assets/PackageNames.h"
#include "engine/assets/PackageSystem.h"
#include "engine/core/Log.h"
#include "engine/reflect/SceneReader.h"

#include "engine/core/FileText.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// A steady clock, so that setting the system time does not stretch or cut a deadline.
double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A finished exchange is told by its status. Otherwise the state is named, and its name also
// stands in for an error text that is empty.
std::string DescribeFailure(const HttpResponse& r, const std::string& url) {
  if (r.Finished()) return "HTTP " + std::to_string(r.Status) + " from " + url;
  std::string cause = r.Error.empty() ? HttpStateName(r.State) : r.Error;
  return std::string(HttpStateName(r.State)) + " (" + cause + ") from " + url;
}

// One text fetch: the main address first; on any failure the fallback, within what is left of
// the time-out. A reply that arrives but is not what was asked for (an HTML page, an error
// envelope) is such a failure too.
struct RemoteFetch {
  std::string Main, Fallback;
  // A point in SteadyNow time shared by both attempts, not a span for each.
  double Deadline = 0;
  // The causes of the failed attempts so far, joined with "; ", so the final error names both
  // addresses.
  std::string Errors;
  std::function<std::string(const std::string&)> Check;  // why a body is refused, "" = taken
  std::function<void(Result<std::string>)> Done;

  // Each path either calls Done once or starts the fallback attempt, which has isMain false and so
  // cannot start another. The request callback holds the shared pointer and thereby keeps the
  // fetch alive between attempts.
  static void Try(const std::shared_ptr<RemoteFetch>& f, const std::string& url, bool isMain) {
    HttpClient* c = HttpClient::Instance();
    // With a time-out of 10 seconds and a main address that fails after 4, the fallback gets the
    // remaining 6.
    double left = f->Deadline - SteadyNow();
    if (!c || left <= 0) {
      f->Done(Result<std::string>::Fail(f->Errors.empty() ? "timed out" : f->Errors));
      return;
    }
    HttpRequest request = PackageSystem::MakeRequest(url);
    request.Timeout = left;
    // An unset or longer connect limit is cut to the time left, so connecting alone cannot outlast
    // the deadline.
    if (request.ConnectTimeout <= 0 || request.ConnectTimeout > left) request.ConnectTimeout = left;
    c->Send(std::move(request), [f, url, isMain](HttpResponse& r) {
      std::string refused;
      if (r.Finished() && r.IsSuccessStatus()) {
        // A body that Check refuses is handled like a failed transfer, which is what lets a wrong
        // page from the main address lead to the fallback.
        refused = f->Check ? f->Check(r.Body) : "";
        if (refused.empty()) return f->Done(std::move(r.Body));
      }
      f->Errors += (f->Errors.empty() ? "" : "; ") +
                   (refused.empty() ? DescribeFailure(r, url) : refused + " from " + url);
      // A fallback equal to the address just tried is skipped, since it would only repeat the same
      // request.
      if (isMain && !f->Fallback.empty() && f->Fallback != url) return Try(f, f->Fallback, false);
      f->Done(Result<std::string>::Fail(f->Errors));
    });
  }
};

// An operation that is already over, for answers known at once; the caller handles it like one
// that takes time.
OperationRef Finished(bool ok, const std::string& error = "") {
  auto op = std::make_shared<AssetOperation>();
  op->Start();
  if (ok)
    op->Succeed();
  else
    op->Fail(error);
  return op;
}
}  // namespace

// Safe to call repeatedly: after a success it returns a finished operation, and during a set-up it
// returns the running one. In both cases the new parameters are ignored; only a fresh or failed
// package takes them.
OperationRef ResourcePackage::InitializeAsync(InitializeParameters parameters) {
  if (_initStatus == OperationStatus::Succeed) return Finished(true);
  if (_initStatus == OperationStatus::Processing && _initOp) return _initOp;
  auto op = std::make_shared<AssetOperation>();
  op->Start();
  _initOp = op;
  _initStatus = OperationStatus::Processing;
  _initError.clear();
  _params = std::move(parameters);
  // Records the failure in the package as well as in the operation, because later requests quote
  // _initError. It returns the operation so that the checks below can return it directly.
  auto fail = [this, op](const std::string& e) {
    _initStatus = OperationStatus::Failed;
    _initError = e;
    op->Fail(e);
    return op;
  };
  // The name becomes a folder name in the cache, so it is checked before the storage is built from
  // it.
  if (!PackageNames::IsSafeToken(_name))
    return fail("\"" + _name + "\" is not a valid package name");
  bool remote = _params.Mode == PlayMode::Host || _params.Mode == PlayMode::Web;
  if (remote && !_params.Remote)
    return fail("package " + _name + " has no content server addresses");
  _storage = PackageStorage(_name, _params.Mode, PackageSystem::CacheRoot(), _params.BuiltinRoot);

  struct Outcome {
    std::string Error;
    std::string AddressRoot = PackageManifest::DefaultAddressRoot;
  };
  // Shared by both callbacks: the worker fills it in and the second callback reads it once the
  // worker is done.
  auto out = std::make_shared<Outcome>();
  PlayMode mode = _params.Mode;
  PackageStorage storage = _storage;
  // PackageSystem belongs to the frame loop, so its settings are read here. The worker lambda
  // captures by [=] and must name only such locals: using a member would capture this without
  // keeping the package alive.
  std::string cacheRoot = PackageSystem::CacheRoot(), appVersion = PackageSystem::AppVersion();
  std::string builtin = _params.BuiltinRoot, simulate = _params.SimulateRoot;
  std::weak_ptr<ResourcePackage> weak = weak_from_this();
  RunOffFrame(
      [=] {
        std::error_code ec;
        switch (mode) {
          case PlayMode::Host: {
            if (cacheRoot.empty()) {
              out->Error = "no cache folder for package " + storage.Package();
              return;
            }
            // This covers the whole cache root, not just this package. After an app update the
            // first host package to be set up clears it and writes the stamp; the following ones
            // find the stamp matching.
            auto cleared = PackageStorage::ClearIfAppVersionChanged(cacheRoot, appVersion);
            if (!cleared) out->Error = cleared.ErrorText();
            break;
          }
          case PlayMode::Web: {
            auto r = storage.ClearSession();
            if (!r) out->Error = r.ErrorText();
            break;
          }
          case PlayMode::Offline:
            if (!fs::is_directory(builtin, ec))
              out->Error = "no built-in package folder " + builtin;
            break;
          case PlayMode::EditorSimulate: {
            if (!fs::is_directory(simulate, ec)) {
              out->Error = "no package source folder " + simulate;
              break;
            }
            // The source folder may name the root that scene locations start with.
            if (auto text = ReadFileText(simulate + "/package.json")) {
              // A missing or malformed package.json is no error: the default address root simply
              // stays.
              auto j = nlohmann::json::parse(text.Value(), nullptr, false);
              if (j.is_object() && j.contains("addressRoot") && j["addressRoot"].is_string())
                out->AddressRoot = j["addressRoot"].get<std::string>();
            }
            break;
          }
        }
      },
      [weak, op, out] {
        auto self = weak.lock();
        // The package may have been destroyed while the worker ran; the operation still has to end
        // for whoever waits on it.
        if (!self) {
          op->Fail("the package system was shut down");
          return;
        }
        if (!out->Error.empty()) {
          self->_initStatus = OperationStatus::Failed;
          self->_initError = out->Error;
          op->Fail(out->Error);
          return;
        }
        self->_simulateAddressRoot = out->AddressRoot;
        self->_initStatus = OperationStatus::Succeed;
        op->Succeed();
      });
  return op;
}

// Gets a small text file and hands it to done, which can run before this method returns when there
// is no client. Offline ignores the query, the time-out and check, so a caller must test the text
// again in done, as both callers here do.
void ResourcePackage::FetchText(const std::string& fileName, const std::string& query,
                                double timeoutSeconds,
                                std::function<std::string(const std::string&)> check,
                                std::function<void(Result<std::string>)> done) {
  if (_params.Mode == PlayMode::Offline) {
    auto text = std::make_shared<Result<std::string>>(Result<std::string>::Fail(""));
    std::string path = _params.BuiltinRoot + "/" + fileName;
    RunOffFrame([text, path] { *text = ReadFileText(path); }, [text, done] { done(*text); });
    return;
  }
  HttpClient* client = HttpClient::Instance();
  if (!client || !_params.Remote) {
    done(Result<std::string>::Fail("no HTTP client"));
    return;
  }
  auto fetch = std::make_shared<RemoteFetch>();
  fetch->Main = _params.Remote->GetRemoteMainURL(fileName) + query;
  fetch->Fallback = _params.Remote->GetRemoteFallbackURL(fileName) + query;
  // The clock starts here, before the first request, so both addresses share timeoutSeconds.
  fetch->Deadline = SteadyNow() + timeoutSeconds;
  fetch->Check = std::move(check);
  fetch->Done = std::move(done);
  RemoteFetch::Try(fetch, fetch->Main, true);
}

VersionOperationRef ResourcePackage::RequestPackageVersionAsync(bool appendTimeTicks,
                                                                double timeoutSeconds) {
  auto op = std::make_shared<VersionOperation>();
  op->Start();
  if (!IsInitialized()) {
    op->Fail("package " + _name + " is not initialised" +
             (_initError.empty() ? "" : ": " + _initError));
    return op;
  }
  if (_params.Mode == PlayMode::EditorSimulate) {
    // The source folder has no versions. UpdatePackageManifestAsync returns in this mode before it
    // looks at the value.
    op->PackageVersion = "Simulate";
    op->Succeed();
    return op;
  }
  std::string query;
  if (appendTimeTicks && _params.Mode != PlayMode::Offline) {
    using namespace std::chrono;
    // An address that changes with the clock keeps HTTP caches on the way from answering with an
    // older version file.
    query =
        "?t=" +
        std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  }
  FetchText(
      PackageManifest::VersionFileName(_name), query, timeoutSeconds,
      [](const std::string& body) -> std::string {
        // Testing the body here, and not only in done, lets an invalid reply from the main address
        // still lead to the fallback.
        return PackageNames::IsSafeToken(PackageManifest::TrimVersionText(body))
                   ? ""
                   : "the version file does not hold a valid version";
      },
      [op](Result<std::string> r) {
        if (!r) {
          op->Fail(r.ErrorText());
          return;
        }
        std::string v = PackageManifest::TrimVersionText(r.Value());
        // Needed for the offline mode, where the check above is not run.
        if (!PackageNames::IsSafeToken(v)) {
          op->Fail("the version file does not hold a valid version");
          return;
        }
        op->PackageVersion = v;
        op->Succeed();
      });
  return op;
}

// Until FinishManifest stores a result, _manifest and _missing stay as they are, so a failed
// update leaves the version in use untouched.
OperationRef ResourcePackage::UpdatePackageManifestAsync(const std::string& version,
                                                         double timeoutSeconds) {
  if (!IsInitialized()) return Finished(false, "package " + _name + " is not initialised");
  if (_params.Mode == PlayMode::EditorSimulate) return Finished(true);
  // The version becomes part of file names and addresses, so it must be a single plain segment.
  if (!PackageNames::IsSafeToken(version))
    return Finished(false, "\"" + version + "\" is not a valid version");
  auto op = std::make_shared<AssetOperation>();
  op->Start();
  std::weak_ptr<ResourcePackage> weak = weak_from_this();
  // Kept as a lambda because it is started either at once or after the cache lookup. It holds the
  // package weakly, so a pending update does not keep a destroyed package alive.
  auto fetch = [weak, op, version, timeoutSeconds] {
    auto self = weak.lock();
    if (!self) return op->Fail("the package system was shut down");
    std::string package = self->_name;
    self->FetchText(
        PackageManifest::ManifestFileName(self->_name, version), "", timeoutSeconds,
        [package, version](const std::string& body) -> std::string {
          // The parsed result is thrown away: this pass only decides whether the reply is taken or
          // the fallback is tried.
          auto m = PackageManifest::Parse(body, package, version);
          return m ? "" : m.ErrorText();
        },
        [weak, op, version](Result<std::string> r) {
          auto self = weak.lock();
          if (!self) return op->Fail("the package system was shut down");
          if (!r) return op->Fail(r.ErrorText());
          // Parsed again to get the manifest itself, and for the offline mode this is the first
          // check of the text.
          auto m = PackageManifest::Parse(r.Value(), self->_name, version);
          if (!m) return op->Fail(m.ErrorText());
          // The web mode skips the cached copy, as its session folder is emptied at each set-up
          // anyway.
          self->FinishManifest(op, std::make_shared<PackageManifest>(std::move(m.Value())),
                               r.Value(), self->_params.Mode != PlayMode::Web);
        });
  };
  // Only the host mode looks into the cache first; the others always read the manifest from their
  // source.
  if (_params.Mode != PlayMode::Host) {
    fetch();
    return op;
  }
  // The host mode keeps every manifest it fetched: a cached one needs no network.
  auto cached = std::make_shared<Result<PackageManifest>>(Result<PackageManifest>::Fail(""));
  PackageStorage storage = _storage;
  RunOffFrame([cached, storage, version] { *cached = storage.ReadCachedManifest(version); },
              [weak, op, cached, fetch] {
                auto self = weak.lock();
                if (!self) return op->Fail("the package system was shut down");
                // A hit is already on disk, so it passes no text and asks for no write. A cached
                // manifest that is missing, damaged or names another version falls through to the
                // fetch.
                if (*cached)
                  self->FinishManifest(
                      op, std::make_shared<PackageManifest>(std::move(cached->Value())), "", false);
                else
                  fetch();
              });
  return op;
}

// Saves the manifest if asked, works out the missing files off the frame loop, then installs both.
// _manifest and _missing change together in one callback, so ResolveLocation never pairs the file
// list of one version with the gaps of another.
void ResourcePackage::FinishManifest(const OperationRef& op,
                                     std::shared_ptr<PackageManifest> manifest, std::string text,
                                     bool writeCache) {
  auto missing = std::make_shared<std::vector<ManifestFile>>();
  auto warning = std::make_shared<std::string>();
  PackageStorage storage = _storage;
  std::weak_ptr<ResourcePackage> weak = weak_from_this();
  RunOffFrame(
      [storage, manifest, text = std::move(text), writeCache, missing, warning] {
        if (writeCache) {
          auto w = storage.WriteCachedManifest(manifest->Version, text);
          // Failing to save is only a warning: the manifest is already in memory, and the cost is
          // another fetch in a later update.
          if (!w) *warning = w.ErrorText();
        }
        *missing = storage.FindMissing(*manifest);
      },
      [weak, op, manifest, missing, warning] {
        auto self = weak.lock();
        if (!self) return op->Fail("the package system was shut down");
        if (!warning->empty()) Log::Warning("package " + self->_name + ": " + *warning);
        self->_manifest = manifest;
        self->_missing = std::move(*missing);
        op->Succeed();
      });
}

// The downloader gets a copy of _missing as it stands now; a later manifest update does not change
// its jobs. Passing the same _busy to each downloader is what lets them see that one is already at
// work on this package.
std::shared_ptr<PackageDownloader> ResourcePackage::CreateResourceDownloader(int maxConcurrent,
                                                                             int failedTryAgain) {
  std::string version = _manifest ? _manifest->Version : "";
  auto d = std::make_shared<PackageDownloader>(_storage, version, _missing, _params.Remote,
                                               maxConcurrent, failedTryAgain, _busy);
  std::weak_ptr<ResourcePackage> weak = weak_from_this();
  d->FileStored = [weak, version](const ManifestFile& f) {
    auto self = weak.lock();
    // A downloader can outlive a manifest update. Without this test, a file stored for the old
    // version would strike the same name from the new version's list, though the new content may
    // differ.
    if (!self || self->GetPackageVersion() != version) return;
    std::erase_if(self->_missing, [&](const ManifestFile& m) { return m.Name == f.Name; });
  };
  return d;
}

// EditorSimulate maps the location straight onto the source folder without looking at the disk.
// The other modes go through the manifest and refuse a file that is still on the missing list, so
// a returned path belongs to a file taken as present.
Result<std::string> ResourcePackage::ResolveLocation(const std::string& location) const {
  using R = Result<std::string>;
  if (!IsInitialized()) return R::Fail("package " + _name + " is not initialised");
  if (_params.Mode == PlayMode::EditorSimulate) {
    std::string rest = location;
    std::string prefix = _simulateAddressRoot + "/";
    // With the root "Assets/HotUpdate" and the source folder "/src", "Assets/HotUpdate/a/b.json"
    // becomes "/src/a/b.json". A location without the prefix is used as it is.
    if (!_simulateAddressRoot.empty() && rest.compare(0, prefix.size(), prefix) == 0)
      rest = rest.substr(prefix.size());
    // Checked after the prefix is cut, because it is this remainder that is joined to the source
    // folder.
    if (!PackageNames::IsSafeFileName(rest))
      return R::Fail("\"" + location + "\" is not a location in package " + _name);
    return _params.SimulateRoot + "/" + rest;
  }
  if (!_manifest) return R::Fail("package " + _name + " has no manifest yet");
  const ManifestFile* f = _manifest->FindByLocation(location);
  if (!f)
    return R::Fail("package " + _name + " version " + _manifest->Version + " holds nothing at " +
                   location);
  for (const auto& m : _missing)
    if (m.Name == f->Name) return R::Fail(location + " of package " + _name + " is not downloaded");
  return _storage.FilePath(_manifest->Version, f->Name);
}

// An empty result means that there is no root to offer yet; LoadSceneAsync then passes the reader
// an empty list.
std::string ResourcePackage::PackageRoot() const {
  if (!IsInitialized()) return "";
  if (_params.Mode == PlayMode::EditorSimulate) return _params.SimulateRoot;
  if (!_manifest) return "";
  return _storage.FilesDir(_manifest->Version);
}

// Reads the text off the frame loop, then gives the engine a factory that builds the scene from
// it. The operation ends inside that factory, so it stays open until the engine calls it.
OperationRef ResourcePackage::LoadSceneAsync(const std::string& location, LoadMode mode) {
  auto path = ResolveLocation(location);
  if (!path) return Finished(false, path.ErrorText());
  auto op = std::make_shared<AssetOperation>();
  op->Start();
  struct Read {
    std::string Text;
    std::string Error;
  };
  auto read = std::make_shared<Read>();
  std::string file = path.Value();
  // Taken together with the path at the start, so a manifest update during the read cannot mix the
  // scene of one version with the root of another.
  std::string packageRoot = PackageRoot();
  RunOffFrame(
      [read, file] {
        auto text = ReadFileText(file);
        if (!text) {
          read->Error = text.ErrorText();
          return;
        }
        read->Text = std::move(text.Value());
      },
      [read, file, packageRoot, op, mode, weak = weak_from_this(), location] {
        Engine* engine = Engine::Current();
        if (!read->Error.empty()) {
          // A file that resolved but cannot be read is dropped from the cache, so a later download
          // can bring it back.
          if (auto self = weak.lock()) self->ForgetCachedFile(location);
          return op->Fail(read->Error);
        }
        if (!engine) return op->Fail("no engine to load " + file + " into");
        engine->LoadScene(
            [read, file, packageRoot, op, weak, location]() -> std::unique_ptr<Scene> {
              std::vector<std::string> roots;
              if (!packageRoot.empty()) roots.push_back(packageRoot);
              // The same reader as the scene check, so that what the check refuses never loads.
              auto report = SceneReader::ReadText(read->Text, file,
                                                  fs::path(file).parent_path().string(), roots);
              // Errors are logged even when a scene was built; only a missing scene fails the
              // operation.
              for (const auto& e : report.Errors) Log::Error(e);
              if (!report.Built) {
                if (auto self = weak.lock()) self->ForgetCachedFile(location);
                op->Fail(file + ": the scene could not be built");
                return nullptr;
              }
              report.Built->SetSource(file);
              op->Succeed();
              return std::move(report.Built);
            },
            mode);
      });
  return op;
}

// Applies to the remote modes only: built-in and source files have no server to be fetched from
// again.
void ResourcePackage::ForgetCachedFile(const std::string& location) {
  if (!_manifest || (_params.Mode != PlayMode::Host && _params.Mode != PlayMode::Web)) return;
  const ManifestFile* f = _manifest->FindByLocation(location);
  if (!f) return;
  // The file matched its manifest and still did not load: neither is trusted any more. The
  // next update fetches the manifest and the file again; without a network it stops with the
  // package error instead of loading the same bytes at every start.
  Log::Warning("package " + _name + ": " + location + " did not load; it is fetched again");
  // A file already listed was dealt with before; stopping here also keeps _missing free of
  // duplicates.
  for (const auto& m : _missing)
    if (m.Name == f->Name) return;
  // Listed before the deletion runs, so ResolveLocation refuses the file from this moment on.
  _missing.push_back(*f);
  PackageStorage storage = _storage;
  // Copied because f points into the manifest, which an update may replace before the worker gets
  // to run.
  std::string version = _manifest->Version, name = f->Name;
  RunOffFrame(
      [storage, version, name] {
        std::error_code ec;
        // Without its cached manifest, the next host mode update of this version has to go to the
        // server.
        fs::remove(storage.ManifestPath(version), ec);
        fs::remove(storage.FilePath(version, name), ec);
      },
      [] {});
}

// Deletes the cached files of every version of this package, not only the current one. The
// manifest stays in memory, so a new downloader can fetch everything again without another update.
OperationRef ResourcePackage::ClearAllBundleFilesAsync() {
  auto op = std::make_shared<AssetOperation>();
  op->Start();
  if (!IsInitialized()) {
    op->Fail("package " + _name + " is not initialised");
    return op;
  }
  auto error = std::make_shared<std::string>();
  PackageStorage storage = _storage;
  std::weak_ptr<ResourcePackage> weak = weak_from_this();
  RunOffFrame(
      [storage, error] {
        auto r = storage.ClearFiles();
        if (!r) *error = r.ErrorText();
      },
      [weak, op, error] {
        if (!error->empty()) return op->Fail(*error);
        // The manifest is read after the deletion, not before, so the list fits the version in use
        // by then. All its files become missing; offline and simulated packages lost nothing and
        // keep their list.
        if (auto self = weak.lock())
          if (auto m = self->_manifest;
              m && (self->Mode() == PlayMode::Host || self->Mode() == PlayMode::Web))
            self->_missing = m->Files;
        op->Succeed();
      });
  return op;
}

}  // namespace engine
