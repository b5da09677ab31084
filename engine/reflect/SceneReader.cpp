/*
 * Turns JSON text into an object tree and reports what is wrong with it. File bytes pass through
 * ParseFile and ParseText, then ReadParsed hands the data to ReadJson, where a Builder walks the
 * objects, expands prefab placements and fills in components; deferred references are resolved
 * after that walk. One LoadContext collects the errors and carries the current object path, field
 * and prefab root. Checking takes the same path, but wraps a lone prefab object as a scene and
 * runs the registered checks on the result. Package roots are remembered per file between reads.
 */
#include "engine/reflect/SceneReader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/platform/AssetPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/SceneValues.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Scene data never nests this deep; anything deeper is cut while parsing, so that no recursive
// walk over the tree (copies, dumps, the builder) can run out of stack.
constexpr int kMaxDataDepth = 256;

struct Parsed {
  Json Data;
  bool TooDeep = false;  // parts nested past kMaxDataDepth were left out
};

Result<Parsed> ParseText(const std::string& text, const std::string& path) {
  using R = Result<Parsed>;
  // The JSON reader stops at a NUL as at the end of the text: bytes after it would pass unseen.
  if (auto nul = text.find('\0'); nul != std::string::npos)
    return R::Fail(path + ": not valid JSON: a NUL byte at offset " + std::to_string(nul));
  Parsed p;
  bool tooDeep = false;
  // Returning false at the start of an object or array drops it with its content while parsing
  // goes on. The outermost container has depth 0, so depths 0 to 255 are kept, which makes 256
  // levels.
  auto cut = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxDataDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  };
  // The last argument turns exceptions off: broken text gives a discarded value instead.
  p.Data = Json::parse(text, cut, false);
  if (p.Data.is_discarded()) {
    // Parse again with diagnostics for a message that shows where it broke.
    try {
      Json discard = Json::parse(text, cut);
      (void)discard;
    } catch (const Json::exception& e) {
      return R::Fail(path + ": not valid JSON: " + e.what());
    }
    return R::Fail(path + ": not valid JSON");
  }
  p.TooDeep = tooDeep;
  return p;
}

std::string TooDeepText(const std::string& path) {
  return path + ": data nested deeper than " + std::to_string(kMaxDataDepth) + " levels";
}

// Every file the reader opens is a plain file of a bounded size: a path to a device or a pipe
// would never end, and a huge file would only exhaust memory.
Result<Parsed> ParseFile(const std::string& path) {
  using R = Result<Parsed>;
  // The error_code overloads report a missing or unreadable path through ec instead of throwing.
  // fs::status follows links, so a link to a plain file passes.
  std::error_code ec;
  auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return R::Fail(path + ": cannot open the file");
  if (!fs::is_regular_file(status)) return R::Fail(path + ": not a plain file");
  auto size = fs::file_size(path, ec);
  if (ec) return R::Fail(path + ": cannot open the file");
  const std::string tooLarge =
      path + ": larger than " + std::to_string(SceneReader::MaxFileBytes) + " bytes";
  if (size > SceneReader::MaxFileBytes) return R::Fail(tooLarge);
  std::ifstream in(path, std::ios::binary);
  if (!in) return R::Fail(path + ": cannot open the file");
  // One byte more than the reported size, to notice a file that grew in the meantime: with a size
  // of 10 the buffer holds 11, and reading 11 bytes is refused below. A shorter read is cut to
  // what arrived.
  std::string text(static_cast<size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > size) return R::Fail(path + ": changed while it was read");
  return ParseText(text, path);
}

// The contains test has to come before the index: operator[] on a const object needs the key to
// exist.
bool IsText(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string();
}

struct Builder {
  LoadContext& ctx;
  // Canonical paths of the prefabs being expanded, from the outermost to the one around the
  // current object. ExpandPrefab pushes, BuildObject pops after the subtree, and Build cuts the
  // stack back after an exception.
  std::vector<std::string> prefabStack;
  bool refused = false;  // the data is too broken to build a scene from

  // Merges a prefab placement's keys into the prefab's own object data.
  static void MergeComponents(Json& base, const Json& over) {
    if (!base.contains("components")) base["components"] = Json::array();
    std::vector<bool> used(base["components"].size(), false);
    for (auto& oc : over) {
      bool merged = false;
      if (oc.is_object() && oc.contains("type")) {
        for (size_t i = 0; i < base["components"].size(); ++i) {
          Json& bc = base["components"][i];
          if (!used[i] && IsText(bc, "type") && oc["type"].is_string() &&
              bc["type"] == oc["type"]) {
            // Merges key by key and one level deep: a field the placement names replaces the
            // prefab's value whole, and the other fields of the component stay as the prefab has
            // them.
            for (auto& [k, v] : oc.items()) bc[k] = v;
            used[i] = merged = true;
            break;
          }
        }
      }
      if (!merged) base["components"].push_back(oc);
    }
  }

  // Rect keys are merged one by one, components by type, and children are added after the prefab's
  // own; other keys replace the old value. "prefab" and "overrides" are instructions to
  // ExpandPrefab and must not end up in the merged object.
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
          // An added child comes from the placing file, so prefab paths in it start at that file's
          // folder and not at the prefab's. A tag already present is kept: an override may add
          // children to a nested placement, and when that placement is expanded later they pass
          // through here again with a different overDir.
          if (c.is_object() && !c.contains("__baseDir")) c["__baseDir"] = overDir;
          base["children"].push_back(std::move(c));
        }
      } else {
        base[k] = v;
      }
    }
  }

  // Walks the raw data by child names, taking the first match on each level. Empty and "." parts
  // are skipped, so "./A/B" equals "A/B" and "" gives the node itself. Nested placements are not
  // expanded yet, so children that exist just in a nested prefab's file are not found.
  static Json* FindChildNode(Json& node, const std::string& path) {
    Json* cur = &node;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
      if (part.empty() || part == ".") continue;
      Json* next = nullptr;
      if (cur->contains("children") && (*cur)["children"].is_array())
        for (auto& c : (*cur)["children"])
          if (IsText(c, "name") && c["name"].get<std::string>() == part) {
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
    std::error_code ec;
    // Canonical form, so that two spellings of one file, such as "a/../b.json" and "b.json",
    // compare equal in the cycle test.
    std::string key = fs::weakly_canonical(file, ec).string();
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
    if (parsed.Value().TooDeep) {
      ctx.Fail("prefab: " + TooDeepText(file.string()));
      // Unlike the other failures here, which leave out this one object, data cut for its depth
      // stops the whole scene.
      refused = true;
      return false;
    }
    out = std::move(parsed.Value().Data);
    if (!out.is_object()) {
      ctx.Fail("prefab " + file.string() + ": expected one object");
      return false;
    }
    outDir = file.parent_path().string();
    // The placement's own keys go in before the overrides. An override path is therefore looked up
    // in the merged tree, including children the placement added, and its values win.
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
    // Tells BuildObject to make this object the start of "./" paths for its subtree.
    out["__prefabRoot"] = true;
    // Pushed on success alone: after a false return there is nothing for the caller to pop.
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
    // The component is attached before its fields are read, so Read works on a component that
    // already belongs to its object. The raw pointer is needed because comp is moved away here.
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
        // Lists the fields of the type and of its bases, so the message names the inherited ones
        // too.
        std::string known;
        for (const TypeInfo* t = info; t; t = t->BaseInfo())
          for (auto& fi : t->Fields) known += (known.empty() ? "" : ", ") + fi.Name;
        ctx.Fail("unknown field \"" + k + "\" of " + type +
                 (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
        continue;
      }
      // Set just around Read, for messages and for references deferred inside it: Defer stores the
      // name, so a later failure still points at this field.
      ctx.FieldName = type + "." + k;
      try {
        f->Read(*raw, v, ctx);
      } catch (const Json::exception& e) {
        // One bad value costs that field alone; the loop goes on with the next key.
        ctx.Fail(std::string("bad value: ") + e.what());
      }
      ctx.FieldName.clear();
    }
  }

  // Builds one object and its subtree; `depth` is the object's level (1 for a root).
  void Build(const Json& jIn, GameObject* parent, Scene* scene, const std::string& baseDirIn,
             int depth) {
    // Levels are counted straight through prefab placements, since the children of an expanded
    // prefab also come through here. An object at level 64 is built, one at level 65 refuses the
    // whole scene.
    if (depth > SceneReader::MaxObjectDepth) {
      ctx.Fail("objects nest deeper than " + std::to_string(SceneReader::MaxObjectDepth) +
               " levels");
      refused = true;
      return;
    }
    // A value of an unexpected type deep inside ends this object with a message, not the process.
    std::string savedPath = ctx.ObjectPath, savedField = ctx.FieldName;
    GameObject* savedPrefab = ctx.PrefabRoot;
    // An exception skips the clean-up at the end of BuildObject, so the context and the stack are
    // put back here. Without that, later siblings would report a wrong path, resolve "./" from a
    // wrong root or see a false prefab cycle.
    size_t savedStack = prefabStack.size();
    try {
      BuildObject(jIn, parent, scene, baseDirIn, depth);
    } catch (const Json::exception& e) {
      // Reported before the path is restored, so the message names the object that failed.
      // Whatever was already attached stays in the tree, and the parent goes on with its next
      // child.
      ctx.Fail(std::string("bad data: ") + e.what());
    }
    ctx.ObjectPath = savedPath;
    ctx.FieldName = savedField;
    ctx.PrefabRoot = savedPrefab;
    prefabStack.resize(savedStack);
  }

  void BuildObject(const Json& jIn, GameObject* parent, Scene* scene, const std::string& baseDirIn,
                   int depth) {
    if (!jIn.is_object()) {
      ctx.Fail("each object must be a JSON object");
      return;
    }
    // Holds the expanded data for the whole call, because j points into it once the placement is
    // read.
    Json expanded;
    const Json* j = &jIn;
    // "__baseDir" comes from prefab placements merged above; a file that sets it wrongly is
    // told so once the object exists.
    bool badBaseDir = jIn.contains("__baseDir") && !jIn["__baseDir"].is_string();
    std::string baseDir =
        IsText(jIn, "__baseDir") ? jIn["__baseDir"].get<std::string>() : baseDirIn;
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
      // From here on, nested prefab paths start at the prefab's folder; children added by the
      // placement carry their own "__baseDir".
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
      // "/" separates the parts of an object path, so such a name could not be addressed. The
      // object is still built, to find further errors below it.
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
    // Path is asked for after the object has joined its parent, so that it can include the
    // ancestors. Messages about "name" and "active" above still carry the path of the enclosing
    // object.
    ctx.ObjectPath = obj->Path();
    if (badBaseDir) ctx.Fail("\"__baseDir\" must be a folder path");
    if (j->contains("__prefabRoot")) {
      if (!(*j)["__prefabRoot"].is_boolean())
        ctx.Fail("\"__prefabRoot\" must be true or false");
      else if ((*j)["__prefabRoot"].get<bool>())
        ctx.PrefabRoot = obj;
    }

    // "prefab" and "overrides" are missing on purpose: a placement has been expanded by now and
    // MergeNode drops both. One found here stands at the root of a prefab file, or is an
    // "overrides" without a "prefab", and is reported as unknown.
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
        for (auto& ch : (*j)["children"]) {
          Build(ch, obj, scene, baseDir, depth + 1);
          // Once the scene is refused, going through the siblings would be wasted work: ReadJson
          // drops the tree.
          if (refused) break;
        }
      else
        ctx.Fail("\"children\" must be a list");
    }
    ctx.ObjectPath = savedPath;
    ctx.PrefabRoot = savedPrefab;
    if (pushedPrefab) prefabStack.pop_back();
  }
};

// A single number fills both axes, so 2 reads as {2, 2}. On failure out is left untouched, which
// lets callers pass a field that already holds a default.
bool ReadVec2(const Json& v, Vec2& out) {
  float x = 0, y = 0;
  if (SceneFloat(v, x)) {
    out = {x, x};
    return true;
  }
  if (v.is_array() && v.size() == 2 && SceneFloat(v[0], x) && SceneFloat(v[1], y)) {
    out = {x, y};
    return true;
  }
  return false;
}

// Min and Max are fractions of the parent, with y = 1 at the top. An axis whose two values differ
// is stretched: "stretch-top" runs from x 0 to 1 and stays at y 1.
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
  // Gives false both for a missing key and for a bad value, but reports just the latter. In either
  // case the transform keeps what it had.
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
  // The preset comes first, so that explicit "AnchorMin", "AnchorMax" and "Size" values read below
  // can replace what it sets.
  if (j.contains("Anchor")) {
    bool found = false;
    if (j["Anchor"].is_string())
      for (auto& p : kPresets)
        if (j["Anchor"].get<std::string>() == p.Name) {
          // For "stretch-top", x differs (0 and 1) and the width becomes 0, while y is 1 in both
          // and the height is kept.
          rect.AnchorMin = p.Min;
          rect.AnchorMax = p.Max;
          // A stretched axis has no size of its own unless one is given.
          if (p.Min.x != p.Max.x) rect.SizeDelta.x = 0;
          if (p.Min.y != p.Max.y) rect.SizeDelta.y = 0;
          found = true;
        }
    if (!found) ctx.Fail("unknown rect Anchor " + SceneValueText(j["Anchor"]));
  }
  vec("AnchorMin", rect.AnchorMin);
  vec("AnchorMax", rect.AnchorMax);
  vec("Pivot", rect.Pivot);
  vec("Position", rect.AnchoredPosition);
  vec("Size", rect.SizeDelta);
  // The offsets go through setters, after the anchors, pivot, position and size have been read.
  Vec2 v;
  if (vec("OffsetMin", v)) rect.SetOffsetMin(v);
  if (vec("OffsetMax", v)) rect.SetOffsetMax(v);
  if (j.contains("Rotation")) {
    if (float degrees = 0; SceneFloat(j["Rotation"], degrees))
      rect.LocalRotation = degrees;
    else
      ctx.Fail("rect Rotation must be a number of degrees");
  }
  vec("Scale", rect.LocalScale);
}

namespace {
// The package roots each file was last read with: reading it again (a scene reloading itself)
// keeps resolving its package's own pictures and sounds there.
std::map<std::string, std::vector<std::string>>& RootsByFile() {
  static std::map<std::string, std::vector<std::string>> roots;
  return roots;
}
}  // namespace

SceneLoadReport SceneReader::ReadJson(const Json& data, const std::string& file,
                                      const std::string& baseDir,
                                      const std::vector<std::string>& packageRoots) {
  SceneLoadReport report;
  LoadContext ctx;
  ctx.File = file;
  ctx.PackageRoots = packageRoots;
  // An empty list is not stored, so a read without roots does not erase the ones remembered for
  // this file.
  if (!packageRoots.empty()) RootsByFile()[file] = packageRoots;
  if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
    report.Errors.push_back(file + ": a scene file holds {\"scene\": NAME, \"objects\": [...]}");
    return report;
  }
  std::string name = fs::path(file).stem().string();
  if (data.contains("scene")) {
    if (data["scene"].is_string())
      name = data["scene"].get<std::string>();
    else
      ctx.Fail("\"scene\" must be a text");
  }
  // stem removes just the last extension: "menu.scene.json" gives "menu.scene", cut here to
  // "menu". A name given by "scene" may hold dots and is left alone.
  if (auto dot = name.find('.'); dot != std::string::npos && !data.contains("scene"))
    name = name.substr(0, dot);
  auto scene = std::make_unique<Scene>(name);
  scene->SetSource(file);
  if (data.contains("keepsPhysicalScale")) {
    if (data["keepsPhysicalScale"].is_boolean())
      scene->KeepsPhysicalScale = data["keepsPhysicalScale"].get<bool>();
    else
      ctx.Errors.push_back(file + ": \"keepsPhysicalScale\" is true or false");
  }
  // Lets ResolvePath search this scene before the running engine.
  ctx.TargetScene = scene.get();
  Builder b{ctx, {}};
  for (auto& o : data["objects"]) {
    b.Build(o, nullptr, scene.get(), baseDir, 1);
    if (b.refused) break;
  }
  // References may point forward or into another root, so they wait until each root is built. A
  // refused tree is incomplete, and resolving in it would only add misleading errors.
  if (!b.refused) ctx.ResolveDeferred();
  // Ordinary errors do not withhold the scene: a caller can get both a scene and a list of errors.
  // When refused, the partial scene is destroyed on return.
  if (!b.refused) report.Built = std::move(scene);
  // Moved out last, since resolving references can still add errors.
  report.Errors = std::move(ctx.Errors);
  return report;
}

namespace {
// A parsed file as a scene: data cut for its depth is reported and never built.
SceneLoadReport ReadParsed(const Result<Parsed>& parsed, const std::string& file,
                           const std::string& baseDir,
                           const std::vector<std::string>& packageRoots = {}) {
  if (!parsed) {
    SceneLoadReport r;
    r.Errors.push_back(parsed.ErrorText());
    return r;
  }
  auto r = SceneReader::ReadJson(parsed.Value().Data, file, baseDir, packageRoots);
  // Cut data is still read, so its other errors are reported as well; the scene made from it is
  // then dropped.
  if (parsed.Value().TooDeep) {
    r.Errors.push_back(TooDeepText(file));
    r.Built.reset();
  }
  return r;
}
}  // namespace

SceneLoadReport SceneReader::ReadText(const std::string& text, const std::string& file,
                                      const std::string& baseDir,
                                      const std::vector<std::string>& packageRoots) {
  return ReadParsed(ParseText(text, file), file, baseDir, packageRoots);
}

namespace {
std::string& SourceMediaFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

void SceneReader::SetSourceMedia(const std::string& folder) {
  SourceMediaFolder() = folder;
}

// With media folder "out/media", the file "src/packages/Foo/a.json" gives "src/packages/Foo" and
// then "out/media/Foo". The order matters, because the folders are searched in turn.
std::vector<std::string> SceneReader::SourcePackageRoots(const std::string& file) {
  std::vector<std::string> roots;
  if (std::string root = SourcePackageRoot(file); !root.empty()) {
    roots.push_back(root);
    if (!SourceMediaFolder().empty())
      roots.push_back(SourceMediaFolder() + "/" + fs::path(root).filename().string());
  }
  return roots;
}

SceneLoadReport SceneReader::ReadFile(const std::string& path,
                                      const std::vector<std::string>& packageRoots) {
  // Roots given by the caller win, then those remembered, then those derived from the source
  // layout. The lookup uses the path text as given, so another spelling of the same file finds
  // nothing. Derived roots are remembered by ReadJson too: a later SetSourceMedia does not change
  // them for a file already read.
  auto known = RootsByFile().find(path);
  std::vector<std::string> roots = !packageRoots.empty()          ? packageRoots
                                   : known != RootsByFile().end() ? known->second
                                                                  : SourcePackageRoots(path);
  return ReadParsed(ParseFile(path), path, fs::path(path).parent_path().string(), roots);
}

namespace {
// The list is created on first use, so AddCheck works during static initialization whatever the
// order of the source files.
std::vector<SceneReader::SceneCheck>& SceneChecks() {
  static std::vector<SceneReader::SceneCheck> checks;
  return checks;
}

// Prefab files hold one object: they are checked as a scene of that object. Every registered
// check looks at each scene that could be built.
std::vector<std::string> CheckParsed(Result<Parsed> parsed, const std::string& file,
                                     const std::string& baseDir,
                                     const std::vector<std::string>& packageRoots) {
  if (parsed) {
    Json& data = parsed.Value().Data;
    // The absence of "objects" is what marks a prefab. A scene file that lacks the key is
    // therefore read as one object too, and its "scene" key is reported as unknown.
    if (data.is_object() && !data.contains("objects")) {
      data["__prefabRoot"] = true;  // "./" paths start at the prefab's own root
      // The right side is built completely before the assignment, so data can be moved into its
      // own replacement.
      data = {{"objects", Json::array({std::move(data)})}};
    }
  }
  auto r = ReadParsed(parsed, file, baseDir, packageRoots);
  // A scene that was built with errors is checked as well, and the checks append to the same list.
  if (r.Built)
    for (auto& check : SceneChecks()) check(*r.Built, file, r.Errors);
  return std::move(r.Errors);
}
}  // namespace

// The constant result lets a static variable's initializer make the call.
bool SceneReader::AddCheck(SceneCheck check) {
  SceneChecks().push_back(std::move(check));
  return true;
}

std::vector<std::string> SceneReader::CheckText(const std::string& text, const std::string& file,
                                                const std::string& baseDir) {
  // No package roots are passed: prefabs and assets are looked up without a package folder.
  return CheckParsed(ParseText(text, file), file, baseDir, {});
}

std::string SceneReader::SourcePackageRoot(const std::string& file) {
  fs::path p = fs::path(file).lexically_normal();
  fs::path root;
  for (auto it = p.begin(); it != p.end(); ++it) {
    root /= *it;
    auto next = std::next(it);
    // Needs a package name and something below it: "src/packages/Foo/a.json" gives
    // "src/packages/Foo", while "src/packages/Foo" alone gives "". With several "packages" folders
    // in the path, the first one that fits wins.
    if (*it == "packages" && next != p.end() && std::next(next) != p.end())
      return (root / *next).string();
  }
  return "";
}

// Files are checked one after another, each in a scene of its own, and the messages are joined in
// file order. The media folder comes from the argument here, not from SetSourceMedia.
std::vector<std::string> SceneReader::Check(const std::vector<std::string>& files,
                                            const std::string& packageMedia) {
  std::vector<std::string> all;
  for (auto& f : files) {
    std::vector<std::string> roots;
    if (std::string root = SourcePackageRoot(f); !root.empty()) {
      roots.push_back(root);
      if (!packageMedia.empty())
        roots.push_back(packageMedia + "/" + fs::path(root).filename().string());
    }
    for (auto& e : CheckParsed(ParseFile(f), f, fs::path(f).parent_path().string(), roots))
      all.push_back(e);
  }
  return all;
}

void LoadSceneFile(const std::string& path, bool additive) {
  Engine* e = Engine::Current();
  if (!e) return;
  // The file is read when the engine calls the loader, not now. The path is captured by value
  // because the caller's string may be gone by then.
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
  // Errors are logged even when the scene is usable. A null result means there is no engine, no
  // scene could be built, or LoadSceneNow itself returned null.
  for (auto& err : r.Errors) Log::Error(err);
  if (!r.Built) return nullptr;
  return e->LoadSceneNow(std::move(r.Built), additive ? LoadMode::Additive : LoadMode::Single);
}

}  // namespace engine
