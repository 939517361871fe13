#include "console/BodyText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

struct IconvClose {
    void operator()(iconv_t descriptor) const { iconv_close(descriptor); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

} // namespace

std::string charsetOf(std::string_view contentType) {
    std::size_t start = contentType.find(';');
    while (start != std::string_view::npos) {
        const std::size_t end = contentType.find(';', start + 1);
        const std::string_view parameter = contentType.substr(start + 1, end - start - 1);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            sameLetters(trimmed(parameter.substr(0, equals)), "charset")) {
            std::string_view value = trimmed(parameter.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
        start = end;
    }
    return {};
}

std::string decodeBody(std::string_view body, const std::string& charset) {
    const iconv_t opened = iconv_open("UTF-8", charset.c_str());
    if (opened == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("unknown character set: " + charset);
    }
    const Converter converter(opened);
    std::string text;
    // One step of the conversion into `text`; no input asks the converter for what it still holds.
    // Returns the error, 0 when there was none.
    const auto step = [&](char** in, std::size_t* inLeft) {
        char buffer[4096];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const bool failed =
            iconv(converter.get(), in, inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
        const int error = failed ? errno : 0;
        text.append(buffer, static_cast<std::size_t>(out - buffer));
        return error;
    };
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(body.data());
    std::size_t inLeft = body.size();
    while (inLeft > 0) {
        const int error = step(&in, &inLeft);
        if (error == EILSEQ) {
            text += replacement;
            ++in;
            --inLeft;
        } else if (error == EINVAL) {
            // A sequence cut off by the end of the body.
            text += replacement;
            inLeft = 0;
        } else if (error != 0 && error != E2BIG) {
            throw std::runtime_error("cannot decode the body from " + charset);
        }
    }
    // A converter may hold back the last character, waiting for a combining mark that could follow.
    while (step(nullptr, nullptr) == E2BIG) {
    }
    // Editors put a byte-order mark before a saved text; it would otherwise open the first server name.
    // The converter takes it off only where it must learn the byte order from it (UTF-16, UTF-32); for
    // every other set (UTF-8, UTF-16LE...) it stays a character.
    if (text.starts_with(byteOrderMark)) {
        text.erase(0, byteOrderMark.size());
    }
    return text;
}
