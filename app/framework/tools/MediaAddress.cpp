/*
 * Joins the parts as plain text and escapes only the name, so folder and extension must already be
 * valid in a URL.
 */
#include "app/framework/tools/MediaAddress.h"

#include "app/framework/config/HttpsConfig.h"
#include "engine/net/UrlEscape.h"

std::string MediaAddress::Of(const std::string& folder, const std::string& name,
                             const std::string& extension) {
  return HttpsConfig::ResourceUrl + folder + engine::UrlEscape::Segment(name) + extension;
}
