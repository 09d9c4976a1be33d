// Addresses of the OAuth layer: which are secure enough to send to, and where the well-known
// metadata documents of a resource and of an authorization server live.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::oauth {

// An absolute https address with a host, or http with a loopback host.
bool secureURL(std::string_view address);
// The text with one trailing slash removed, if it ends in one.
std::string_view withoutTrailingSlash(std::string_view s);
// Two issuers or resources compare equal once one trailing slash is removed from each.
bool sameIssuer(std::string_view a, std::string_view b);

// The protected-resource metadata address of a resource: its path replaced by
// "/.well-known/oauth-protected-resource" followed by the resource's own path (a lone "/" counts as
// no path); everything else stays. Nothing when the resource does not parse.
std::optional<std::string> protectedResourceMetadataURL(std::string_view resource);
// The same document at the root of the resource's host ("/.well-known/oauth-protected-resource"
// with no path after it).
std::optional<std::string> rootProtectedResourceMetadataURL(std::string_view resource);

// The authorization-server metadata addresses to try for an issuer, in order. With P the issuer's
// path without leading and trailing slashes: "/.well-known/oauth-authorization-server/P",
// "/.well-known/openid-configuration/P", "/P/.well-known/openid-configuration"; for an empty P
// "/.well-known/oauth-authorization-server" and "/.well-known/openid-configuration". Nothing when
// the issuer does not parse.
std::optional<std::vector<std::string>> authorizationServerMetadataURLs(std::string_view issuer);

}  // namespace velkin::oauth
