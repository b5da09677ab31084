// The script commands that read and set state: component fields, preferences, the random seed
// and the local date and time.
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Random.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PrefStore.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/testing/ScriptValue.h"

namespace engine {
namespace {

using R = Result<void>;

// Splits off the first `n` words; the rest of the line (spaces and all) is the last part.
bool Words(const std::string& text, size_t n, std::vector<std::string>& words, std::string& rest) {
  // With n = 3, "A/B Label Size 12 px" gives the words A/B, Label and Size and the rest "12 px".
  // Too few words return false, but an empty rest does not, so callers that need a value check for
  // it themselves.
  words.clear();
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t a = text.find_first_not_of(" \t", at);
    if (a == std::string::npos) return false;
    size_t b = text.find_first_of(" \t", a);
    words.push_back(text.substr(a, b == std::string::npos ? std::string::npos : b - a));
    // Standing at the end makes the next search find nothing, so a missing word fails instead of
    // the last one being read twice.
    at = b == std::string::npos ? text.size() : b;
  }
  size_t a = text.find_first_not_of(" \t", at);
  rest = a == std::string::npos ? "" : text.substr(a);
  return true;
}

// Calls the component's own setter ("Set" + field, a handler of one argument) so that its
// events fire; a field without one is read in as a scene file would set it.
R SetField(Driver& driver, const std::string& path, const std::string& component,
           const std::string& field, const std::string& text) {
  GameObject* g = driver.Find(path);
  if (!g) return R::Fail(driver.Describe(path));
  Component* c = g->GetComponentByName(component);
  if (!c || !c->Type()) return R::Fail("\"" + path + "\" has no " + component);
  // Setters get the text without its quotes. The field path further down parses the raw text
  // instead, because there the quotes tell the JSON string "5" from the number 5.
  std::string word = ScriptValue::Unquote(text);
  // A setter that takes no argument cannot carry the value, so it is passed over and the field is
  // read in directly.
  if (const HandlerInfo* h = c->Type()->FindHandler("Set" + field); h && h->Arg != ArgKind::None) {
    Value v;
    double n;
    switch (h->Arg) {
      case ArgKind::Bool: {
        auto b = ScriptValue::ParseBool(word);
        if (!b) return R::Fail(field + " takes true or false, not \"" + text + "\"");
        v = *b;
        break;
      }
      case ArgKind::Int: {
        int i = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), i);
        // All three tests are needed: the error code catches words that are no number and values
        // beyond int, and the end pointer catches trailing text such as "12px".
        if (word.empty() || ec != std::errc() || end != word.data() + word.size())
          return R::Fail(field + " takes a whole number, not \"" + text + "\"");
        v = i;
        break;
      }
      case ArgKind::Float:
        if (!ScriptValue::ParseNumber(word, n))
          return R::Fail(field + " takes a number, not \"" + text + "\"");
        v = static_cast<float>(n);
        break;
      case ArgKind::String:
        v = word;
        break;
      // Any other kind of argument is taken as an object: the word is a path and the setter
      // receives the object found there.
      default: {
        GameObject* target = driver.Find(word);
        if (!target) return R::Fail(driver.Describe(word));
        v = target;
      }
    }
    h->Call(*c, v);
    return {};
  }
  const FieldInfo* f = c->Type()->FindField(field);
  if (!f) return R::Fail(component + " has no field " + field);
  // With exceptions turned off, text that is not JSON comes back as discarded and is then used as
  // a plain string. So true becomes a boolean, [1, 0] an array and Hello the string "Hello".
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) json = word;
  LoadContext ctx;
  ctx.File = "set";
  ctx.ObjectPath = path;
  ctx.FieldName = field;
  f->Read(*c, json, ctx);
  ctx.ResolveDeferred();
  // Checked only after ResolveDeferred, so that an error recorded in that step is reported too.
  // Only the first error is shown.
  if (!ctx.Errors.empty()) return R::Fail(ctx.Errors.front());
  return {};
}

}  // namespace

std::optional<Result<void>> ScriptRunner::RunStateCommand(const std::string& cmd,
                                                          const std::string& rest) {
  std::vector<std::string> w;
  std::string value;
  if (cmd == "expect-field") {
    // An empty value is refused as a forgotten one. To compare with empty text the script writes
    // two double quotes, which are not empty here and are removed by the comparison.
    if (!Words(rest, 3, w, value) || value.empty())
      return R::Fail("expect-field needs PATH COMPONENT FIELD VALUE");
    auto got = _driver.ReadField(w[0], w[1], w[2]);
    if (!got) return R::Fail(got.ErrorText());
    if (!ScriptValue::FieldMatches(got.Value(), value))
      return R::Fail("expected " + w[1] + "." + w[2] + " " + value + ", found " +
                     ScriptValue::Show(got.Value()));
    return R{};
  }
  if (cmd == "set") {
    if (!Words(rest, 3, w, value) || value.empty())
      return R::Fail("set needs PATH COMPONENT FIELD VALUE");
    auto r = SetField(_driver, w[0], w[1], w[2], value);
    // Runs a frame only after a successful set, so the objects have had one update with the new
    // value before the next line.
    if (r) _driver.RunFrames(1);
    return r;
  }
  if (cmd == "pref-set") {
    if (!Words(rest, 1, w, value) || value.empty()) return R::Fail("pref-set needs KEY VALUE");
    auto& store = PrefStore::Shared();
    // The way the value is written picks the kind that is stored: 12 goes to SetInt, 1.5 to
    // SetFloat, and "12" in quotes to SetString.
    PrefStore::Value v = ScriptValue::ParsePref(value);
    if (auto* i = std::get_if<int32_t>(&v)) return store.SetInt(w[0], *i);
    if (auto* f = std::get_if<float>(&v)) return store.SetFloat(w[0], *f);
    return store.SetString(w[0], std::get<std::string>(v));
  }
  if (cmd == "pref-expect" || cmd == "pref-absent") {
    bool expect = cmd == "pref-expect";
    // The two commands want opposite things: pref-expect needs a value, while pref-absent refuses
    // one, so a line that names the wrong command fails instead of ignoring the value.
    if (!Words(rest, 1, w, value) || (expect ? value.empty() : !value.empty()))
      return R::Fail(expect ? "pref-expect needs KEY VALUE" : "pref-absent needs KEY");
    auto& store = PrefStore::Shared();
    std::optional<PrefStore::Value> got;
    // The kind of the stored value is not known here, so the getters are asked in turn and the
    // first that answers decides it.
    if (auto i = store.GetInt(w[0]))
      got = *i;
    else if (auto f = store.GetFloat(w[0]))
      got = *f;
    else if (auto s = store.GetString(w[0]))
      got = *s;
    if (!expect) {
      if (got)
        return R::Fail("expected no preference " + w[0] + ", found " + ScriptValue::ShowPref(*got));
      return R{};
    }
    if (!got) return R::Fail("expected " + w[0] + " " + value + ", found no such preference");
    if (!ScriptValue::PrefMatches(*got, value))
      return R::Fail("expected " + w[0] + " " + value + ", found " + ScriptValue::ShowPref(*got));
    return R{};
  }
  if (cmd == "seed") {
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // Parsing as unsigned refuses a minus sign, so "-1" fails instead of wrapping to a huge seed.
    // A number beyond 64 bits fails as well.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size())
      return R::Fail("seed needs a whole number of 0 or more");
    Random::Seed(n);
    return R{};
  }
  if (cmd == "now") {
    // The quotes around the moment are optional.
    std::string moment = ScriptValue::Unquote(rest);
    if (!LocalTime::Fix(moment))
      return R::Fail("now needs a local date and time \"YYYY-MM-DD HH:MM\", not " + rest);
    return R{};
  }
  // Only a command that matched no branch gets here; the empty result sends RunLine on to the
  // registered commands.
  return std::nullopt;
}

}  // namespace engine
