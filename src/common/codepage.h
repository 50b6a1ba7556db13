#pragma once
// The single-byte code page of the bench's texts, Windows-1250 (Central
// European): files, views and messages hold these bytes. Texts written in the
// sources as UTF-8 are turned into it, and the command line turns it back for
// a terminal. Bytes the code page leaves undefined stand for the control
// character of the same value, as the platform's converter has it.

#include <string>
#include <string_view>

/// The character that one Windows-1250 byte stands for.
char16_t CentralEuropeanChar(unsigned char byte);

/// UTF-8 text as Windows-1250 bytes; a character the code page lacks becomes "?".
std::string ToCentralEuropean(std::string_view utf8);

/// Windows-1250 bytes as UTF-8 text.
std::string CentralEuropeanToUtf8(std::string_view bytes);
