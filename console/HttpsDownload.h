#pragma once

#include <chrono>
#include <string>

// One blocking HTTPS GET of a text document with libcurl: certificates are checked, no request header of
// our own is sent, and the whole transfer has a time limit, so that a dead server cannot hang the caller.
// Up to 5 redirects to HTTPS addresses are followed, each hop with its certificate checked, within that
// limit; the status and the character set are those of the last answer.
//
// Returns the body decoded by the character set that the response declares (UTF-8 when none) as UTF-8.
// Throws std::runtime_error on any failure, with the transfer's own description: curl's error text, the
// refused address of a redirect to plain HTTP, or the status when it is not one of 200 to 299. Running
// out of time and a sixth redirect are failures.
//
// `extraCaFile`, when not empty, is a PEM file of certificates trusted besides the system's.
std::string downloadText(const std::string& url, const std::string& extraCaFile,
                         std::chrono::milliseconds limit = std::chrono::seconds(15));
