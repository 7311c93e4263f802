// The small notation in which the handler table writes its switch chains,
// program kinds and command lines, and the routines that carry it out on
// the job's fields.
//
// Switch rules (ApplyRules):
//   rules  := chain { ';' chain }      chains are applied one after the other
//   chain  := alt { '|' alt }          the first alternative that holds applies
//   alt    := cond ':' effect { ',' effect }
//   cond   := term { '/' term }        either term
//   term   := atom { '+' atom }        every atom
//   atom   := [ '!' ] ( '*' | switch | state | '~' text )
//     switch: V P T N R U G Q (the Options of /V /P /T /N /R /U /G /Q)
//     state:  d UnpackDir not empty      b UnpackDir begins with "B:"
//             s FileSpecs is "*.*"       w FileSpecs holds "*" or "?"
//             e FileSpecs is empty       m multiple-volume archive
//             j JAR volume extension     a ARI volume extension
//     ~text:  the tool path contains text
//   effect := field op 'value'
//     field:  A ToolAction  O ToolOptions  P ToolPassword  S FileSpecs
//             D UnpackDir   T ToolPath
//     op:     '=' set   '+' append   '<' put in front
//     value:  literal text; {PW} stands for Password, {DIR} for UnpackDir
//
// Program kinds (ToolKindMatches): alternatives joined by '/', each one of
//   name~text  NameOf(ToolPath) contains text    name=text  it is text
//   path~text  ToolPath contains text            base=text  BaseOf(ToolPath) is text
// An empty test always holds.
//
// Command lines (ComposeLine): parts separated by blanks, each put on the
// line after one blank; parts joined by '+' are glued without a blank.
//   A O P  the three tool fields   X ArchiveName   S FileSpecs
//   D UnpackDir   M UnpackDir without trailing "\"   B BaseOf(ArchiveName)
//   'text' a literal
// Blanks in the notation itself are never copied; the redirection text is
// appended directly after the last part.
#pragma once
#include "common/short_string.h"

// False when the text is not well formed (nothing is changed from the point
// of the error on).
bool ApplyRules(const char* rules);
bool ToolKindMatches(const char* test);
// program + parts + redirect, cut at 255. ok (if given) reports well-formedness.
ShortString ComposeLine(const ShortString& program, const char* parts, const char* redirect, bool* ok = nullptr);
