// The product's name and version as the app reports them.
namespace lumi_app {
const char* ProductName() { return "Lumi"; }
}  // namespace lumi_app
