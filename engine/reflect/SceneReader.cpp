#include "engine/reflect/SceneReader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

Result<Json> ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<Json>::Fail(path + ": cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  Json j = Json::parse(ss.str(), nullptr, false);
  if (j.is_discarded()) {
    // Parse again with diagnostics for a message that shows where it broke.
    try {
      Json discard = Json::parse(ss.str());
      (void)discard;
    } catch (const Json::parse_error& e) {
      return Result<Json>::Fail(path + ": not valid JSON: " + e.what());
    }
    return Result<Json>::Fail(path + ": not valid JSON");
  }
  return j;
}

struct Builder {
  LoadContext& ctx;
  std::vector<std::string> prefabStack;

  // Merges a prefab placement's keys into the prefab's own object data.
  static void MergeComponents(Json& base, const Json& over) {
    if (!base.contains("components")) base["components"] = Json::array();
    std::vector<bool> used(base["components"].size(), false);
    for (auto& oc : over) {
      bool merged = false;
      if (oc.is_object() && oc.contains("type")) {
        for (size_t i = 0; i < base["components"].size(); ++i) {
          Json& bc = base["components"][i];
          if (!used[i] && bc.is_object() && bc.value("type", "") == oc["type"]) {
            for (auto& [k, v] : oc.items()) bc[k] = v;
            used[i] = merged = true;
            break;
          }
        }
      }
      if (!merged) base["components"].push_back(oc);
    }
  }

  static void MergeNode(Json& base, const Json& over, const std::string& overDir) {
    for (auto& [k, v] : over.items()) {
      if (k == "prefab" || k == "overrides") continue;
      if (k == "rect" && v.is_object()) {
        if (!base.contains("rect") || !base["rect"].is_object()) base["rect"] = Json::object();
        for (auto& [rk, rv] : v.items()) base["rect"][rk] = rv;
      } else if (k == "components" && v.is_array()) {
        MergeComponents(base, v);
      } else if (k == "children" && v.is_array()) {
        if (!base.contains("children")) base["children"] = Json::array();
        for (auto c : v) {
          if (c.is_object() && !c.contains("__baseDir")) c["__baseDir"] = overDir;
          base["children"].push_back(std::move(c));
        }
      } else {
        base[k] = v;
      }
    }
  }

  static Json* FindChildNode(Json& node, const std::string& path) {
    Json* cur = &node;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
      if (part.empty() || part == ".") continue;
      Json* next = nullptr;
      if (cur->contains("children") && (*cur)["children"].is_array())
        for (auto& c : (*cur)["children"])
          if (c.is_object() && c.value("name", "") == part) {
            next = &c;
            break;
          }
      if (!next) return nullptr;
      cur = next;
    }
    return cur;
  }

  // Expands a prefab placement into plain object data; false when it cannot be read.
  bool ExpandPrefab(const Json& placement, const std::string& baseDir, Json& out,
                    std::string& outDir) {
    auto resolved = AssetPaths::ResolvePrefab(placement["prefab"].get<std::string>(), baseDir,
                                              ctx.PackageRoots);
    if (!resolved) {
      ctx.Fail(resolved.ErrorText());
      return false;
    }
    fs::path file = resolved.Value();
    std::string key = fs::weakly_canonical(file).string();
    for (auto& s : prefabStack)
      if (s == key) {
        std::string chain;
        for (auto& p : prefabStack) chain += p + " -> ";
        ctx.Fail("prefab cycle: " + chain + key);
        return false;
      }
    auto parsed = ParseFile(file.string());
    if (!parsed) {
      ctx.Fail("prefab: " + parsed.ErrorText());
      return false;
    }
    out = parsed.Value();
    if (!out.is_object()) {
      ctx.Fail("prefab " + file.string() + ": expected one object");
      return false;
    }
    outDir = file.parent_path().string();
    MergeNode(out, placement, baseDir);
    if (placement.contains("overrides") && placement["overrides"].is_object()) {
      for (auto& [path, ov] : placement["overrides"].items()) {
        Json* target = FindChildNode(out, path);
        if (!target || !ov.is_object()) {
          ctx.Fail("override: the prefab has no child \"" + path + "\"");
          continue;
        }
        MergeNode(*target, ov, baseDir);
      }
    }
    out["__prefabRoot"] = true;
    prefabStack.push_back(key);
    return true;
  }

  void ReadComponent(GameObject* obj, const Json& cj) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.Fail("each component needs a \"type\"");
      return;
    }
    std::string type = cj["type"].get<std::string>();
    auto comp = TypeRegistry::Create(type);
    if (!comp) {
      ctx.Fail("unknown component type \"" + type + "\"");
      return;
    }
    const TypeInfo* info = comp->Type();
    Component* raw = obj->AddComponent(std::move(comp));
    for (auto& [k, v] : cj.items()) {
      if (k == "type") continue;
      if (k == "enabled") {
        if (v.is_boolean())
          raw->SetEnabled(v.get<bool>());
        else
          ctx.Fail("\"enabled\" of " + type + " must be true or false");
        continue;
      }
      const FieldInfo* f = info->FindField(k);
      if (!f) {
        std::string known;
        for (const TypeInfo* t = info; t; t = t->BaseInfo())
          for (auto& fi : t->Fields) known += (known.empty() ? "" : ", ") + fi.Name;
        ctx.Fail("unknown field \"" + k + "\" of " + type +
                 (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
        continue;
      }
      ctx.FieldName = type + "." + k;
      f->Read(*raw, v, ctx);
      ctx.FieldName.clear();
    }
  }

  void Build(const Json& jIn, GameObject* parent, Scene* scene, const std::string& baseDirIn) {
    if (!jIn.is_object()) {
      ctx.Fail("each object must be a JSON object");
      return;
    }
    Json expanded;
    const Json* j = &jIn;
    std::string baseDir =
        jIn.contains("__baseDir") ? jIn["__baseDir"].get<std::string>() : baseDirIn;
    bool pushedPrefab = false;
    if (jIn.contains("prefab")) {
      if (!jIn["prefab"].is_string()) {
        ctx.Fail("\"prefab\" must be a file path");
        return;
      }
      std::string prefabDir;
      if (!ExpandPrefab(jIn, baseDir, expanded, prefabDir)) return;
      pushedPrefab = true;
      j = &expanded;
      baseDir = prefabDir;
    }
    std::string name = "GameObject";
    if (j->contains("name")) {
      if ((*j)["name"].is_string())
        name = (*j)["name"].get<std::string>();
      else
        ctx.Fail("\"name\" must be a text");
    }
    if (name.find('/') != std::string::npos) {
      ctx.Fail("object name \"" + name + "\" must not hold \"/\"");
    }
    auto owned = std::make_unique<GameObject>(name);
    GameObject* obj = owned.get();
    if (j->contains("active")) {
      if ((*j)["active"].is_boolean())
        obj->SetActive((*j)["active"].get<bool>());
      else
        ctx.Fail("\"active\" must be true or false");
    }
    if (parent)
      parent->AdoptChild(std::move(owned));
    else
      scene->AddRoot(std::move(owned));
    std::string savedPath = ctx.ObjectPath;
    GameObject* savedPrefab = ctx.PrefabRoot;
    ctx.ObjectPath = obj->Path();
    if (j->value("__prefabRoot", false)) ctx.PrefabRoot = obj;

    static const char* known[] = {"name",     "active",       "rect",      "components",
                                  "children", "__prefabRoot", "__baseDir", "comment"};
    for (auto& [k, v] : j->items()) {
      bool ok = false;
      for (const char* kn : known) ok = ok || k == kn;
      if (!ok) ctx.Fail("unknown key \"" + k + "\"");
    }
    if (j->contains("rect")) SceneReader::ReadRect(obj->Rect, (*j)["rect"], ctx);
    if (j->contains("components")) {
      if ((*j)["components"].is_array())
        for (auto& cj : (*j)["components"]) ReadComponent(obj, cj);
      else
        ctx.Fail("\"components\" must be a list");
    }
    if (j->contains("children")) {
      if ((*j)["children"].is_array())
        for (auto& ch : (*j)["children"]) Build(ch, obj, scene, baseDir);
      else
        ctx.Fail("\"children\" must be a list");
    }
    ctx.ObjectPath = savedPath;
    ctx.PrefabRoot = savedPrefab;
    if (pushedPrefab) prefabStack.pop_back();
  }
};

bool ReadVec2(const Json& v, Vec2& out) {
  if (v.is_number()) {
    out = {v.get<float>(), v.get<float>()};
    return true;
  }
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }
  return false;
}

struct AnchorPreset {
  const char* Name;
  Vec2 Min, Max;
};
constexpr AnchorPreset kPresets[] = {
    {"center", {.5f, .5f}, {.5f, .5f}},     {"top", {.5f, 1}, {.5f, 1}},
    {"bottom", {.5f, 0}, {.5f, 0}},         {"left", {0, .5f}, {0, .5f}},
    {"right", {1, .5f}, {1, .5f}},          {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},          {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},       {"stretch", {0, 0}, {1, 1}},
    {"stretch-top", {0, 1}, {1, 1}},        {"stretch-middle", {0, .5f}, {1, .5f}},
    {"stretch-bottom", {0, 0}, {1, 0}},     {"stretch-left", {0, 0}, {0, 1}},
    {"stretch-center", {.5f, 0}, {.5f, 1}}, {"stretch-right", {1, 0}, {1, 1}},
};

}  // namespace

void SceneReader::ReadRect(RectTransform& rect, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("\"rect\" must be an object");
  auto vec = [&](const char* key, Vec2& out) {
    if (!j.contains(key)) return false;
    if (!ReadVec2(j[key], out)) {
      ctx.Fail(std::string("rect ") + key + " must be [x, y]");
      return false;
    }
    return true;
  };
  for (auto& [k, v] : j.items()) {
    static const char* known[] = {"Anchor", "AnchorMin", "AnchorMax", "Pivot",    "Position",
                                  "Size",   "OffsetMin", "OffsetMax", "Rotation", "Scale"};
    bool ok = false;
    for (const char* kn : known) ok = ok || k == kn;
    if (!ok) ctx.Fail("unknown rect key \"" + k + "\"");
  }
  if (j.contains("Anchor")) {
    bool found = false;
    if (j["Anchor"].is_string())
      for (auto& p : kPresets)
        if (j["Anchor"].get<std::string>() == p.Name) {
          rect.AnchorMin = p.Min;
          rect.AnchorMax = p.Max;
          // A stretched axis has no size of its own unless one is given.
          if (p.Min.x != p.Max.x) rect.SizeDelta.x = 0;
          if (p.Min.y != p.Max.y) rect.SizeDelta.y = 0;
          found = true;
        }
    if (!found) ctx.Fail("unknown rect Anchor " + j["Anchor"].dump());
  }
  vec("AnchorMin", rect.AnchorMin);
  vec("AnchorMax", rect.AnchorMax);
  vec("Pivot", rect.Pivot);
  vec("Position", rect.AnchoredPosition);
  vec("Size", rect.SizeDelta);
  Vec2 v;
  if (vec("OffsetMin", v)) rect.SetOffsetMin(v);
  if (vec("OffsetMax", v)) rect.SetOffsetMax(v);
  if (j.contains("Rotation")) {
    if (j["Rotation"].is_number())
      rect.LocalRotation = j["Rotation"].get<float>();
    else
      ctx.Fail("rect Rotation must be a number of degrees");
  }
  vec("Scale", rect.LocalScale);
}

SceneLoadReport SceneReader::ReadJson(const Json& data, const std::string& file,
                                      const std::string& baseDir,
                                      const std::vector<std::string>& packageRoots) {
  SceneLoadReport report;
  LoadContext ctx;
  ctx.File = file;
  ctx.PackageRoots = packageRoots;
  if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
    report.Errors.push_back(file + ": a scene file holds {\"scene\": NAME, \"objects\": [...]}");
    return report;
  }
  std::string name = data.value("scene", fs::path(file).stem().string());
  if (auto dot = name.find('.'); dot != std::string::npos && !data.contains("scene"))
    name = name.substr(0, dot);
  auto scene = std::make_unique<Scene>(name);
  scene->SetSource(file);
  ctx.TargetScene = scene.get();
  Builder b{ctx, {}};
  for (auto& o : data["objects"]) b.Build(o, nullptr, scene.get(), baseDir);
  ctx.ResolveDeferred();
  report.Built = std::move(scene);
  report.Errors = std::move(ctx.Errors);
  return report;
}

SceneLoadReport SceneReader::ReadFile(const std::string& path,
                                      const std::vector<std::string>& packageRoots) {
  auto parsed = ParseFile(path);
  if (!parsed) {
    SceneLoadReport r;
    r.Errors.push_back(parsed.ErrorText());
    return r;
  }
  return ReadJson(parsed.Value(), path, fs::path(path).parent_path().string(), packageRoots);
}

namespace {
std::vector<SceneReader::SceneCheck>& SceneChecks() {
  static std::vector<SceneReader::SceneCheck> checks;
  return checks;
}
}  // namespace

bool SceneReader::AddCheck(SceneCheck check) {
  SceneChecks().push_back(std::move(check));
  return true;
}

std::string SceneReader::SourcePackageRoot(const std::string& file) {
  fs::path p = fs::path(file).lexically_normal();
  fs::path root;
  for (auto it = p.begin(); it != p.end(); ++it) {
    root /= *it;
    auto next = std::next(it);
    if (*it == "packages" && next != p.end() && std::next(next) != p.end())
      return (root / *next).string();
  }
  return "";
}

std::vector<std::string> SceneReader::Check(const std::vector<std::string>& files,
                                            const std::string& packageMedia) {
  std::vector<std::string> all;
  for (auto& f : files) {
    auto parsed = ParseFile(f);
    if (!parsed) {
      all.push_back(parsed.ErrorText());
      continue;
    }
    // Prefab files hold one object: check them as a scene of that object.
    Json data = parsed.Value();
    if (data.is_object() && !data.contains("objects")) {
      data["__prefabRoot"] = true;  // "./" paths start at the prefab's own root
      data = {{"objects", Json::array({data})}};
    }
    std::vector<std::string> roots;
    if (std::string root = SourcePackageRoot(f); !root.empty()) {
      roots.push_back(root);
      if (!packageMedia.empty())
        roots.push_back(packageMedia + "/" + fs::path(root).filename().string());
    }
    auto r = ReadJson(data, f, fs::path(f).parent_path().string(), roots);
    for (auto& e : r.Errors) all.push_back(e);
    if (r.Built)
      for (auto& check : SceneChecks()) check(*r.Built, f, all);
  }
  return all;
}

void LoadSceneFile(const std::string& path, bool additive) {
  Engine* e = Engine::Current();
  if (!e) return;
  e->LoadScene(
      [path]() -> std::unique_ptr<Scene> {
        auto r = SceneReader::ReadFile(path);
        for (auto& err : r.Errors) Log::Error(err);
        return std::move(r.Built);
      },
      additive ? LoadMode::Additive : LoadMode::Single);
}

Scene* LoadSceneFileNow(const std::string& path, bool additive) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  auto r = SceneReader::ReadFile(path);
  for (auto& err : r.Errors) Log::Error(err);
  if (!r.Built) return nullptr;
  return e->LoadSceneNow(std::move(r.Built), additive ? LoadMode::Additive : LoadMode::Single);
}

}  // namespace engine
