// UrlOpener: opens web pages and app-store pages with the operating system's opener (xdg-open),
// started with an argument list (posix_spawn, never a shell) and not waited for. Only http(s)
// addresses with a host and "market://details?id=ID" links whose ID is an application identifier
// are accepted; anything else is refused, logged without the address, and the user gets a tip.
// Headless runs record what would be opened instead of starting a program.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class UrlOpener {
 public:
  static constexpr const char* RefusedTip = "无法打开该链接";
  static constexpr const char* StorePrefix = "market://details?id=";

  // True when the address was handed to the opener.
  static bool OpenUrl(const std::string& url);
  // The store page of an application identifier (from the settings).
  static bool OpenStorePage(const std::string& applicationId);
  // A store listing as a desktop offers it: there is no store app here, so the listing opens
  // as the web page of the "store_web_page" setting followed by the identifier, or, with the
  // setting unset, the user gets `noStoreTip`. True when a page was handed to the opener.
  static bool OpenStoreListing(const std::string& applicationId, const std::string& noStoreTip);

  static bool IsAllowed(const std::string& url);
  // Letters, digits and "_" in at least two dot-separated parts, each starting with a letter.
  static bool IsApplicationId(const std::string& id);

  // Starts argv[0] (searched in PATH) with the arguments, without a shell; does not wait (a
  // detached thread reaps the child).
  static engine::Result<void> Spawn(const std::vector<std::string>& argv);

  // How an accepted address is opened; nullptr restores the default (xdg-open, or recording in
  // headless runs).
  using Launcher = std::function<engine::Result<void>(const std::string& url)>;
  static void SetLauncher(Launcher launcher);
  // Addresses accepted in this run, the last 50 (headless runs and tests read them).
  static const std::vector<std::string>& Opened();
  static void ClearOpened();
};
