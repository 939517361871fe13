#include "console/HttpsDownload.h"

#include "console/BodyText.h"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;

Easy newHandle() {
    // Global set-up is not thread-safe on every platform; a function-local static runs it exactly once.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) {
        throw std::runtime_error(curl_easy_strerror(initialised));
    }
    Easy handle(curl_easy_init());
    if (!handle) {
        throw std::runtime_error("cannot create an HTTP transfer");
    }
    return handle;
}

std::optional<std::string> fileContent(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The system's bundle and the extra file as one: a CA file set on the transfer would replace the
// system's bundle instead of adding to it.
std::string trustedCertificates(CURL* handle, const std::string& extraCaFile) {
    std::string bundle;
    char* systemBundle = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle != nullptr) {
        bundle = fileContent(systemBundle).value_or("") + "\n";
    }
    const std::optional<std::string> extra = fileContent(extraCaFile.c_str());
    if (!extra) {
        throw std::runtime_error("cannot read the certificate file " + extraCaFile);
    }
    return bundle + *extra;
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// curl's own text for a refused redirect to plain HTTP blames the library, not the server.
std::string failureText(CURL* handle, CURLcode result, const char* errors) {
    long redirects = 0;
    char* refused = nullptr;
    if (result == CURLE_UNSUPPORTED_PROTOCOL &&
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK && redirects > 0 &&
        curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &refused) == CURLE_OK && refused != nullptr) {
        return std::string("the server redirected to an address that is not HTTPS: ") + refused;
    }
    return errors[0] != '\0' ? errors : curl_easy_strerror(result);
}

} // namespace

std::string downloadText(const std::string& url, const std::string& extraCaFile,
                         std::chrono::milliseconds limit) {
    const Easy handle = newHandle();
    CURL* h = handle.get();
    char errors[CURL_ERROR_SIZE] = {};
    std::string body;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
    // The time limit must not rest on signals: other threads of the process would get them.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // A moved list is followed as a browser would, but never onto plain HTTP, and a loop ends.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    if (!extraCaFile.empty()) {
        std::string certificates = trustedCertificates(h, extraCaFile);
        curl_blob blob{certificates.data(), certificates.size(), CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    }

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK) {
        throw std::runtime_error(failureText(h, result, errors));
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        throw std::runtime_error("the server answered with HTTP status " + std::to_string(status));
    }
    char* contentType = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
    const std::string charset = contentType != nullptr ? charsetOf(contentType) : "";
    return decodeBody(body, charset.empty() ? "UTF-8" : charset);
}
