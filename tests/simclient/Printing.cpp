/*
 * Formats a frame for test messages, widening the command to int so that it prints as a number and
 * not as a character.
 */
#include "Printing.h"

#include "sim-client/Hex.h"

namespace simclient {

void PrintTo(const Frame& frame, std::ostream* out) {
    *out << "{" << int{frame.command} << ": " << toHex(frame.payload) << "}";
}

} // namespace simclient
