// String operations on ShortString with their exact boundary rules.
#pragma once
#include <cstdint>
#include "common/short_string.h"

int FindText(const ShortString& sub, const ShortString& s);
ShortString CopyText(const ShortString& s, int index, int count);
void DeleteText(ShortString& s, int index, int count);
void InsertText(const ShortString& sub, ShortString& s, int capacity, int index);
void AppendChar(ShortString& s, std::uint8_t c);
void AppendText(ShortString& s, const ShortString& t);
std::uint8_t UpCase437(std::uint8_t c);
std::uint8_t LoCase437(std::uint8_t c);
ShortString UpperText(const ShortString& s);
ShortString StripChar(char mode, std::uint8_t c, const ShortString& s);
int WordStart(int start, int n, const ShortString& s);
int WordCount(const ShortString& s);
ShortString WordSpan(int first, int count, const ShortString& s);
ShortString IntToText(std::int32_t v);
