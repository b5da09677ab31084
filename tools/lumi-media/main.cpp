// lumi-media: makes the media of the content packages from their recipes,
// MEDIA/<Package>/recipe.json (see Recipe.h), into the build folder:
//   "package" outputs -> PACKAGE_OUT/<Package>/<out>, which lumi-pack --media packs into the
//                        package (so they get manifest entries and are verified on download);
//   "served" outputs  -> SERVED_OUT/<out>, the content server's tree (lumi-devserver --content).
// Outputs come from a cache by the hash of their entry and inputs, so a rebuild makes only what
// changed; entries run in parallel. Outputs that a recipe no longer names are removed. Errors
// name the recipe file, the entry and the tool's message; the exit status is then 1.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "MediaCache.h"
#include "Recipe.h"
#include "engine/assets/PackageNames.h"
#include "engine/core/CommandLine.h"
#include "engine/core/FileText.h"

namespace fs = std::filesystem;
using namespace lumimedia;

namespace {

struct Options {
  std::string MediaDir, PackageOut, ServedOut, CacheDir;
  std::string Font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  int Jobs = 0;
  bool Quiet = false;
};

const char* kHelp = R"(lumi-media: makes the media of Lumi's content packages from their recipes.

Usage: lumi-media --media DIR --package-out DIR --served-out DIR --cache DIR [switches]

  --media DIR         recipes: DIR/<Package>/recipe.json and the files they name
  --package-out DIR   package outputs go to DIR/<Package>/<out> (lumi-pack --media DIR)
  --served-out DIR    served outputs go to DIR/<out> (the content server's tree)
  --cache DIR         generated files by the hash of their inputs
  --font FILE         the font of video titles (default: WenQuanYi Micro Hei)
  --jobs N            outputs made at once (default: half the processors)
  --quiet             print nothing but errors
)";

bool Parse(int argc, char** argv, Options& o, std::string& error) {
  engine::CommandLine line;
  line.Value("--media", o.MediaDir)
      .Value("--package-out", o.PackageOut)
      .Value("--served-out", o.ServedOut)
      .Value("--cache", o.CacheDir)
      .Value("--font", o.Font)
      .Value("--jobs",
             [&o](const std::string& v, std::string& fault) {
               o.Jobs = std::atoi(v.c_str());
               if (o.Jobs >= 1 && o.Jobs <= 64) return true;
               fault = "--jobs takes 1 to 64";
               return false;
             })
      .Flag("--quiet", o.Quiet);
  for (const char* help : {"--help", "-h"})
    line.Flag(help, [] {
      std::cout << kHelp;
      std::exit(0);
    });
  if (!line.Parse(argc, argv, error)) return false;
  if (o.MediaDir.empty() || o.PackageOut.empty() || o.ServedOut.empty() || o.CacheDir.empty()) {
    error = "--media, --package-out, --served-out and --cache are required";
    return false;
  }
  return true;
}

struct Job {
  const MediaEntry* Entry;
  std::string RecipeFile;
  std::string Target;
};

// Copies the cached file to its place unless the same bytes are there already.
engine::Result<void> Place(const std::string& cached, const std::string& target) {
  std::error_code ec;
  if (fs::is_regular_file(target, ec) && fs::file_size(target, ec) == fs::file_size(cached, ec)) {
    auto a = engine::ReadFileText(cached), b = engine::ReadFileText(target);
    if (a && b && a.Value() == b.Value()) return {};
  }
  fs::create_directories(fs::path(target).parent_path(), ec);
  std::string temp = target + ".tmp";
  fs::copy_file(cached, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temp, target, ec);
  if (ec) return engine::Result<void>::Fail("cannot write " + target + ": " + ec.message());
  return {};
}

std::set<std::string> ReadList(const std::string& file) {
  std::set<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.insert(line);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!Parse(argc, argv, o, error)) {
    std::cerr << "lumi-media: " << error << "\n" << kHelp;
    return 2;
  }
  std::vector<Recipe> recipes;
  std::vector<std::string> errors;
  std::error_code ec;
  std::vector<fs::path> folders;
  for (fs::directory_iterator it(o.MediaDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && fs::exists(it->path() / "recipe.json", ec))
      folders.push_back(it->path());
  std::sort(folders.begin(), folders.end());
  for (const auto& f : folders) {
    if (!engine::PackageNames::IsSafeToken(f.filename().string())) {
      errors.push_back(f.string() + ": not a package name");
      continue;
    }
    auto r = ReadRecipe(f.string());
    if (!r)
      errors.push_back(r.ErrorText());
    else
      recipes.push_back(std::move(r.Value()));
  }
  std::vector<Job> jobs;
  std::map<std::string, std::string> servedBy;  // served out -> recipe file
  for (const auto& r : recipes) {
    for (const auto& e : r.PackageOutputs)
      jobs.push_back({&e, r.File, o.PackageOut + "/" + r.Package + "/" + e.Out});
    for (const auto& e : r.ServedOutputs) {
      auto [it, fresh] = servedBy.emplace(e.Out, r.File);
      if (!fresh) {
        errors.push_back(r.File + ": " + e.Where + ": " + it->second + " makes it already");
        continue;
      }
      jobs.push_back({&e, r.File, o.ServedOut + "/" + e.Out});
    }
  }

  MediaCache cache(o.CacheDir, {o.Font});
  int workers = o.Jobs ? o.Jobs : std::max(1u, std::thread::hardware_concurrency() / 2);
  std::atomic<size_t> next{0};
  std::atomic<int> made{0};
  std::mutex lock;
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const Job& job = jobs[i];
      bool generated = false;
      auto file = cache.Produce(*job.Entry, &generated);
      engine::Result<void> placed =
          file ? Place(file.Value(), job.Target) : engine::Result<void>::Fail(file.ErrorText());
      if (generated) ++made;
      if (!placed) {
        std::lock_guard<std::mutex> g(lock);
        std::string why = placed.ErrorText();
        errors.push_back(
            job.RecipeFile + ": " +
            (why.rfind(job.Entry->Where, 0) == 0 ? why : job.Entry->Where + ": " + why));
      }
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < std::min<int>(workers, static_cast<int>(jobs.size())); ++i)
    pool.emplace_back(work);
  for (auto& t : pool) t.join();

  // Outputs of an earlier run that no recipe names any more go; after a failed run the old list
  // is kept, so they go next time.
  std::string listFile = o.CacheDir + "/outputs.txt";
  std::set<std::string> now;
  for (const auto& j : jobs) now.insert(j.Target);
  if (errors.empty()) {
    for (const auto& old : ReadList(listFile))
      if (!now.count(old)) fs::remove(old, ec);
    fs::create_directories(o.CacheDir, ec);
    std::ofstream out(listFile, std::ios::trunc);
    for (const auto& t : now) out << t << "\n";
  }
  for (const auto& e : errors) std::cerr << "lumi-media: " << e << "\n";
  if (!o.Quiet)
    std::cout << "lumi-media: " << jobs.size() << " outputs of " << recipes.size() << " recipe(s), "
              << made << " made, " << jobs.size() - made << " from the cache\n";
  return errors.empty() ? 0 : 1;
}
