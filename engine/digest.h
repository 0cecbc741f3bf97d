#pragma once
// SHA-256 of a byte string as 64 lower-case hexadecimal digits (OpenSSL).

#include <string>
#include <string_view>

std::string sha256Hex(std::string_view bytes);
