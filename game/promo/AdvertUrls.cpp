/*
 * Judges addresses by their text alone: it upgrades them to https, decides whether they may be
 * fetched or opened, and takes a package name or image extension from them. The fetch and open
 * checks both rely on UrlHost, which answers with an empty string for a host it will not accept,
 * and both treat that as a refusal. The only lasting state is the constant list of store hosts.
 */
#include "game/promo/AdvertUrls.h"

#include <algorithm>
#include <cctype>

namespace promo {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Only text is folded to lower case, so the prefix must already be lower case to match.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

// The path of an address without its query or fragment.
std::string_view PathOf(std::string_view url) {
    size_t scheme = url.find("://");
    size_t start = scheme == std::string_view::npos ? 0 : url.find('/', scheme + 3);
    if (start == std::string_view::npos) return {};
    std::string_view path = url.substr(start);
    return path.substr(0, path.find_first_of("?#"));
}

}  // namespace

std::string ToHttps(std::string url) {
    const std::string from = "http://", to = "https://";
    for (size_t at = url.find(from); at != std::string::npos; at = url.find(from, at + to.size()))
        url.replace(at, from.size(), to);
    return url;
}

bool IsFetchableUrl(std::string_view url) {
    return StartsWith(url, "https://") && !UrlHost(url).empty();
}

std::string GooglePlayPackageName(std::string_view storeUrl) {
    size_t query = storeUrl.find('?');
    while (query != std::string_view::npos) {
        size_t start = query + 1;
        // Tested only right after a separator, so in "?pid=1&id=com.x" the "id=" inside "pid=" is
        // passed over and the result is "com.x".
        if (storeUrl.substr(start, 3) == "id=") {
            std::string_view value = storeUrl.substr(start + 3);
            return std::string(value.substr(0, value.find_first_of("&?#")));
        }
        query = storeUrl.find_first_of("&?", start);
    }
    return {};
}

std::string ImageExtension(std::string_view imageUrl) {
    std::string_view path = PathOf(imageUrl);
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    std::string extension = dot == std::string_view::npos ? "" : Lower(name.substr(dot));
    return extension == ".jpg" || extension == ".jpeg" ? ".jpg" : ".png";
}

std::string UrlHost(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos || authority.empty()) return {};
    // An IPv6 host holds colons itself, so it is cut after ']' and not at the port: "[::1]:443"
    // gives "[::1]". With no ']' npos + 1 wraps to 0 and the host comes out empty.
    if (authority.front() == '[') return Lower(authority.substr(0, authority.find(']') + 1));
    return Lower(authority.substr(0, authority.find(':')));
}

bool IsOpenableStoreUrl(std::string_view url, const std::vector<std::string>& hosts) {
    for (std::string_view scheme : {"market://", "amzn://", "itms-apps://"})
        if (StartsWith(url, scheme)) return true;
    if (!StartsWith(url, "https://")) return false;
    std::string host = UrlHost(url);
    if (host.empty()) return false;
    for (const std::string& allowed : hosts) {
        std::string wanted = Lower(allowed);
        if (host == wanted) return true;
        if (host.size() > wanted.size() + 1 && host.ends_with("." + wanted)) return true;
    }
    return false;
}

const std::vector<std::string>& StoreHosts() {
    static const std::vector<std::string> hosts = {"play.google.com", "amazon.com",
                                                   "apps.apple.com", "itunes.apple.com"};
    return hosts;
}

}  // namespace promo
