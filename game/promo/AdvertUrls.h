#pragma once
// The rules for what the catalogue's addresses may make the game fetch, name or open.
#include <string>
#include <string_view>
#include <vector>

namespace promo {

// Every "http://" becomes "https://"; the server's catalogue still names some old addresses.
std::string ToHttps(std::string url);
// Only https addresses are fetched.
bool IsFetchableUrl(std::string_view url);
// The value of a Google Play store page's id parameter, up to the next '&' or '?';
// empty when there is none.
std::string GooglePlayPackageName(std::string_view storeUrl);
// The advert file's extension from its address: ".jpg" for .jpg and .jpeg, else ".png".
// Nothing of the address itself ever reaches a file name.
std::string ImageExtension(std::string_view imageUrl);
// The lower-case host of an absolute address; empty when it has none or names a user
// ("https://play.google.com@evil.example/" must not pass for the store).
std::string UrlHost(std::string_view url);
// A store page the game may hand to the system: https on one of the hosts (or a subdomain
// of one), or a store app's own scheme.
bool IsOpenableStoreUrl(std::string_view url, const std::vector<std::string>& hosts);
// The stores' web hosts.
const std::vector<std::string>& StoreHosts();

}  // namespace promo
