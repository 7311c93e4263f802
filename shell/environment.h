// The interpreter's environment: loaded from the DOS environment at start,
// changed by SET, handed to every child as its environment block.
#pragma once
#include <string>
#include <vector>
#include "dos/types.h"

// Fills shell.env from this program's DOS environment block.
void LoadEnvironment();
// Value of NAME (upper-cased); false when unset.
bool GetVar(const std::string& name, std::string& value);
// Sets NAME=value (an empty value removes NAME). False when the
// environment would outgrow its size (nothing is changed then).
bool SetVar(const std::string& name, const std::string& value);
// The block a child gets.
std::vector<dos::u8> EnvironmentForChild();
// Bytes the environment takes (entries with their NULs, the final NUL).
std::size_t EnvironmentSize();
// Runs after every child program: takes over what the child may have
// changed in the machine-wide state (environment, current directories).
void AfterChild();
// Root interpreter: the master environment block (of the given /E:n size,
// 0 = default) becomes this interpreter's environment.
void UseMasterEnvironment(std::size_t requestedSize);
// Publishes this interpreter's environment as the master environment (root only).
void PublishEnvironment();
