// The text in front of an echoed batch command: the current drive and
// directory and ">", as DOS's default prompt shows them.
#pragma once
#include <string>

std::string PromptText();
