// Every handler block as one row: programs (tool-name family), program kind,
// directory handling, switch rules and the parts of the normal, print and
// quiet lines. Notation in rules.h. Rows of one type code stand together;
// the first row whose kind test holds for the program found is used.
#include "qx/dispatch/handlers/table.h"

#include "qx/dispatch/handlers/special_steps.h"

namespace {

constexpr DirMode kStd = DirMode::Standard;
constexpr DirMode kSnp = DirMode::StandardNotPrint;
constexpr DirMode kNoCd = DirMode::NoChange;
constexpr const char* kPrn = " >PRN";
constexpr const char* kNul = " >NUL";

const HandlerRow kRows[] = {
    // clang-format off
    // ARC: the slash form for ARC.COM and XARC.EXE extracts only.
    {{1}, 1, "name=ARC.COM/name=XARC.EXE", kStd, 0,
     "*:S='',A='',O=''; G:P='/g{PW}'; R:A='/o'; Q:O='/q'",
     "A O P X S", nullptr, nullptr, "A O P X S", kNul, nullptr},
    {{1}, 1, "", kStd, 0,
     "G:P='-g{PW}'; V:A='-v'|P:A='-p'|T:A='-t'|R:A='-r'|U:A='-n'",
     "A P X S", nullptr, nullptr, "A P X S", kNul, nullptr},
    // ZIP, by program kind.
    {{2}, 4, "name~PKUNZIP", kStd, 0,
     "G:P='-s{PW}'; V:A='-v'|P:A='-p'|T:A='-t'|R:A='-o'|U:A='-n'; !N:A+' -d'",
     "A P X S", nullptr, nullptr, "A P X S", kNul, nullptr},
    {{2}, 4, "name~PKUNZJR", kStd, 0,
     "G:P='-s{PW}'; V:A='-v'|P:A='-p'|T:A='-t'|R:A='-o'|U:A='-n'; Q+R:A='-o'|Q:A=''; !Q:S=''",
     "A P X", nullptr, nullptr, "A X", kNul, nullptr},
    {{2}, 4, "", kStd, 0,
     "V:A='-v'|P:A='-p'|T:A='-t'|R:A='-o'|U:A='-n'; Q+R:A='-o'|Q:A=''; !Q+U:A='-u'|!Q+R:A='-o'",
     "A+' -s -C '+X S", nullptr, nullptr, "A X", kNul, nullptr},
    // ZOO
    {{3}, 5, "", kStd, 0,
     "*:A='x'; V:A='l'|T:A='-t'|P:A='-p'|R:A+'SO'; Q+!P:A+'q'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // LZH and LHark
    {{4, 62}, 46, "base=LHARK-B/base=LHARK", kNoCd, 0,
     "*:A='x -a'; V:A='l'|T:A='t'|N:A='e'; R:O='-c -m1'",
     "A O X D S", "A X S", kPrn, "A O X D S", kNul, nullptr},
    {{4, 62}, 46, "", kNoCd, 0,
     "*:A='e -p -a'; V:A='l'|T:A='t'|N:A='e'",
     "A O X D S", "A X S", kPrn, "A O X D S", kNul, nullptr},
    // DWC: action, options and password form one word.
    {{5}, 12, "", kSnp, 0,
     "*:A='x'; G:P='g{PW}'; V:A='l'|T:A='t'|P:A='p'|R/Q:O+'!'|U:O+'o'; N:A='e'",
     "A+O+P X S", "A+O+P X S", kPrn, "A+O+P X S", kNul, nullptr},
    // MDCD
    {{6}, 13, "", kNoCd, 0,
     "*:A='d'; V:A='l'|R:A='r'",
     "A X M", "A X", kPrn, "A X M", kNul, nullptr},
    // LBR
    {{7}, 14, "", kStd, 0,
     "V:A='l'|*:A='a'",
     "A X", "A X", kPrn, "A X", kNul, nullptr},
    // ARJ
    {{8}, 7, "path~X1", kStd, 0,
     "s:S=''; R:O='-y'",
     "A O P X S", "A O P X S", kPrn, "A O P X S", kNul, nullptr},
    {{8}, 7, "", kStd, 0,
     "s:S=''; *:A='x'; G:P='-g{PW}'; V:A='l'|T:A='t'|P:A='p'|R:O+' -jyyco'|U:O+' -u'; N:A='e'; m:O+' -v'",
     "A O P X S", "A O P X S", kPrn, "A O P X S", kNul, nullptr},
    // HYP
    {{9}, 15, "", kStd, 0,
     "*:A='-x'; V:A='-v'|T:A='-t'|R:A='-xo'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // UC2: a self-extractor runs itself (special step), else the unpacker.
    {{10}, 8, "", kNoCd, 0,
     "d:D='#{DIR}'; *:A='e'; N:O='-f'|*:O='-s'; V:A='l'|T:A='t -sf'|R/Q:O+'f'",
     "A O P X S D", "A O P X S", kPrn, "A O P X S D", kNul, &kUc2Steps},
    // HAP
    {{11}, 9, "", kSnp, 0,
     "*:A='e'; V:A='l'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // HA
    {{12}, 11, "", kNoCd, 0,
     "*:A='xa'; V:A='l'|T:A='t'|R+~LGHA:O='-o'|R:A+'y'; N:A='ea'",
     "A O X S D", "A X S", kPrn, "A O X S D", kNul, nullptr},
    // HPack always runs through the command interpreter.
    {{13}, 10, "", kStd, kAlwaysShell,
     "*:A='X',O='-r'; V:A='V'|T:A='T'|P:A='P'|R:O<'-oa '|U:O<'-on '; N:O+' -dc'; Q:O+' -s'",
     "A O X S", "A O X S", kPrn, "A O X S", kNul, nullptr},
    // SQZ
    {{14}, 16, "", kNoCd, 0,
     "*:A='x'; V:A='l'|T:A='t'|P:A='p'|R:O='-o1'|U:O='-o0'; N:A='e'",
     "A O X S D", "A O X S", kPrn, nullptr, nullptr, nullptr},
    // RAR: the listing switches get " -std" except with UNRAR.
    {{15}, 17, "path~UNRAR", kStd, 0,
     "*:A='x -c- -y'; V:A='l -c- -y'|T:A='t -c- -y'|P:A='p -c- -y'|R:O='-o+'|U:O='-u'; N:A='e -c- -y'; "
     "G:P='-p{PW}'",
     "A O P X S", "A X S", kPrn, "A O P '-std' X S", kNul, nullptr},
    {{15}, 17, "", kStd, 0,
     "*:A='x -c- -y'; V:A='l -c- -y -std'|T:A='t -c- -y -std'|P:A='p -c- -y -std'|R:O='-o+'|U:O='-u'; "
     "N:A='e -c- -y'; G:P='-p{PW}'",
     "A O P X S", "A X S", kPrn, "A O P '-std' X S", kNul, nullptr},
    // PAK: the password follows the options, glued with its own blank, so
    // that a line without /G has only the parts Action, Options, Archive, Specs.
    {{16}, 3, "", kStd, 0,
     "*:A='e /i'; V:A='v'|T:A='t'|P:A='p'|R:O='/wa'|U:O='/wo'; N:A='e'; G:P=' /g{PW}'",
     "A O+P X S", "A O+P X S", kPrn, "A O+P X S", kNul, nullptr},
    // ARC+: the slash form for XARC.EXE.
    {{17}, 2, "name=XARC.EXE", kStd, 0,
     "*:S='',A='',O=''; G:P='/g{PW}'; R:A='/o'; Q:O='/q'",
     "A O P X S", nullptr, nullptr, "A O P X S", kNul, nullptr},
    {{17}, 2, "", kStd, 0,
     "*:A='x'; G:P='-g{PW}'; V:A='l'|P:A='p'|T:A='t'; R:O='-o'; N:A='e'",
     "A O P X S", nullptr, nullptr, "A O P X S", kNul, nullptr},
    // LIM
    {{18}, 18, "", kNoCd, 0,
     "*:A='e -p -y'; V:A='l'|T:A='t'|P:A='e -es'|U:O='-n'; N:O+' -ds',A='e -y'",
     "A O X D S", "A O X S", kPrn, "A O X D S", kNul, nullptr},
    // BSN
    {{19}, 19, "path~BS19.EXE/path~BS16.EXE", kStd, 0,
     "*:A='-x'; R/P:O='-y'; V:A='-l'|T:A='-t'|P:A='-p'",
     "A O X S", "A O X S", kPrn, "A O X S", kNul, nullptr},
    {{19}, 19, "", kStd, 0,
     "*:A='-x -y -cs'; V:A='-l -y -cs'|T:A='-t -y -cs'|P:A='-e -y -cs'; U:O='-u'; Q:O+' -s'; N:A='-e -y -cs'",
     "A O X S", "A O X S", kPrn, "A O X S", kNul, nullptr},
    // PUT
    {{20}, 20, "path~X1", kStd, 0,
     "N:A='e'|*:A='x'; V:A='l'|T:A='t'",
     "A X S D", nullptr, nullptr, nullptr, nullptr, nullptr},
    {{20}, 20, "", kNoCd, 0,
     "*:A='',S=''; !d:D='.'",
     "A X S D", nullptr, nullptr, nullptr, nullptr, nullptr},
    // SQWEZ
    {{21}, 21, "", kStd, 0,
     "V:A='/v'|*:A='/u'",
     "A X", "A X", kPrn, nullptr, nullptr, nullptr},
    // The Crush types
    {{22, 23, 24, 25, 26, 46}, 22, "", kNoCd, 0,
     "V:A='-v -2'|U:O='-u'; N:O+' -i'; Q:O+' -q'",
     "A O X D S", "A O X D S", kPrn, nullptr, nullptr, nullptr},
    // AIN
    {{34}, 23, "", kNoCd, 0,
     "*:A='x',O='-y'; G:P='-g{PW}'; V:A='l'|T:A='t'|P/N:A='e'; R:O='-yo'; Q:O+' -.'",
     "A O P X D S", "A O P X S", kPrn, nullptr, nullptr, nullptr},
    // SAR
    {{36}, 25, "", kStd, 0,
     "w:S=''; *:A='e'; V:A='l'|P:A='p'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // BS2/BSArc: the target as -O in front of the archive.
    {{37}, 24, "", kNoCd, 0,
     "d:D='-O{DIR}'; *:A='-x -P'; V:A='-l'|T:A='-t'|P:A='-p -y'|N:A='-x'; R:O='-y'",
     "A O D X S", "A O X S", kPrn, "A O D X S", ">NUL", nullptr},
    // GZIP/Comp 4.3, TGZ and TAR
    {{38, 57, 104}, 41, "path~X1", kSnp, 0,
     "s:S=''; N:A='ey'|*:A='xy'; V:A='l'|T:A='t'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    {{38, 57, 104}, 41, "path~UN", kSnp, 0,
     "s:S=''; R:A='-y'; V:A='-l -y'|T:A='-t -y'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    {{38, 57, 104}, 41, "", kSnp, 0,
     "s:S=''",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // ACB
    {{39}, 26, "", kSnp, 0,
     "*:A='r'; V:A='l'",
     "A X", "A X", ">PRN", "A X", ">NUL", nullptr},
    // MAR
    {{40}, 27, "", kSnp, 0,
     "*:A='e'; V:A='l'|T:A='t'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // CPZ: the archive by its base name.
    {{41}, 28, "", kSnp, 0,
     "*:A='/X'; T:A='/C'|V:A='/D',S=''",
     "A B S", "A B S", kPrn, "A B S", kNul, nullptr},
    // JRC: listing with JRCL.EXE.
    {{42}, 29, "", kSnp, 0,
     "*:S=''; Q:A=''|*:A='-v'; V:T='JRCL.EXE',A=''",
     "A X S", "X S", kPrn, "A X S", kNul, nullptr},
    // JArcs
    {{43}, 30, "", kSnp, 0,
     "*:A='E'; V:A='V'|T:A='T'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // Quantum: the quiet redirection rides in the options.
    {{44}, 31, "", kSnp, kAlwaysShell,
     "V:A='-v'|T:A='-t'; Q:O=' >NUL'",
     "A X+O", "A X", kPrn, nullptr, nullptr, nullptr},
    // ReSOF
    {{45}, 32, "", kSnp, 0,
     "s:S=''",
     "X S", "X S", kPrn, "X S", kNul, nullptr},
    // ARX
    {{47}, 33, "", kNoCd, 0,
     "*:A='x -a'; V:A='v'|T:A='t'|P:A='p'|R:O='-c -m1'; N:A='e -a'",
     "A O X D S", "A O X S", kPrn, "A O X D S", kNul, nullptr},
    // LZS: runs the LHA.EXE next to the LHARK program found.
    {{107}, 6, "", kNoCd, 0,
     "*:A='x -a'; V:A='v'|T:A='t'|P:A='p'|R:O='-c -m1'; N:A='e -a'",
     "A O X D S", "A O X S", kPrn, "A O X D S", kNul, &kLzsSteps},
    // QuArk
    {{50}, 34, "", kSnp, 0,
     "*:A='x',O='-y'; G:P='-g{PW}'; V:A='l'|T:A='t'|N:A='e'",
     "A O P X S", "A O P X S", kPrn, "A O P X S", kNul, nullptr},
    // YAC
    {{51}, 35, "", kSnp, 0,
     "*:A='x'; V:A='l'|T:A='t',S=''|R:O='-y'; N:A='e'",
     "A O X S", "A O X S", kPrn, "A O X S", kNul, nullptr},
    // X1
    {{52}, 36, "", kSnp, 0,
     "N:A='er'|*:A='xr'; V:A='lry'|T:A='try'; R/Q:A+'y'; Q:A+'i'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // Codec
    {{53}, 37, "", kSnp, 0,
     "*:A='-D'; N:O=''|*:O='-M'; R:O+' -O'; Q:O+' -S'; V:A='-V'|T:A='-X'",
     "A X S O", "A X S", kPrn, "A X S O", kNul, nullptr},
    // AMGC
    {{54}, 38, "", kSnp, 0,
     "G:P='-p{PW}'; *:A='e'; V:A='l'|T:A='t'",
     "A P X S", "A P X S", kPrn, "A P X S", kNul, nullptr},
    // NuLIB
    {{55}, 39, "", kSnp, 0,
     "w:S=''; *:A='x'; V:A='v'|T:A='i'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // PAKLeo
    {{56}, 40, "", kSnp, 0,
     "N:A='-E'|*:A='-X'; V:A='-V'|T:A='-T'",
     "A X", "A X", kPrn, "A X", kNul, nullptr},
    // WWPack data file: never deleted.
    {{58}, 42, "", kNoCd, kNoDelete,
     "T:A='t'|*:A='ud'",
     "A X S", nullptr, nullptr, "A X", kNul, nullptr},
    // ChArc
    {{59}, 43, "", kSnp, 0,
     "*:A='-e'; V:A='-v'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // PSA
    {{60}, 44, "", kSnp, 0,
     "*:A='e'; V:A='l'|T:A='t'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // ZAR
    {{61}, 45, "", kSnp, 0,
     "*:O='-e'; V:O='-i'",
     "X S O", "X S O", kPrn, "X S O", kNul, nullptr},
    // CrossePAC: /Q counts as /R; the target rides in the options.
    {{63}, 47, "", kNoCd, 0,
     "*:A='x'; N:O='-UP'|*:O='+S'; Q:O+' ML=N'; V:A='L'|P:A='P'|R/Q:O+' +O'; d:O+' OP={DIR}'",
     "A O X S", nullptr, nullptr, nullptr, nullptr, nullptr},
    // Freeze
    {{64}, 48, "", kStd, 0,
     "*:A='-d'",
     "A X S", nullptr, nullptr, "A X S", kNul, nullptr},
    // KBoom
    {{65}, 49, "", kStd, 0,
     "*:A='/d'",
     "A X S", nullptr, nullptr, "A X S", kNul, nullptr},
    // DPA
    {{67}, 50, "", kStd, 0,
     "R+V:A='L'|*:A='D'",
     "A X S", nullptr, nullptr, "A X S", kNul, nullptr},
    // TTComp: one output file named from the file specifications.
    {{68}, 51, "", kStd, 0,
     "",
     "X S", nullptr, nullptr, "X S", kNul, &kTtcompSteps},
    // WIC
    {{69}, 52, "", kStd, 0,
     "*:A='x'; V:A='l'",
     "A X S", nullptr, nullptr, "A X S", kNul, nullptr},
    // RKive
    {{70}, 53, "", kStd, 0,
     "*:S=''; N:A='-e'|*:A='-x'; V:A='-v'|T:A='-i'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // JAR: enters the target and passes it as well.
    {{71}, 54, "", kStd, 0,
     "*:A='x',O='-y'; G:P='-g{PW}'; V:A='l'|T:A='t',S=''|P:A='p'|R:O+' -jyco'|U:O+' -u'; N:A='e'; "
     "j:O+' -v'",
     "A O P X S D", "A O P X S", kPrn, "A O P X S D", kNul, nullptr},
    // ESP
    {{72}, 55, "", kSnp, 0,
     "N:A='e'|*:A='x'; R:A+'y'; V:A='v'|T:A='tsy'; G:A+'P{PW}'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // ZPack
    {{73}, 56, "", kSnp, 0,
     "*:A='x'; V:A='l'; R:O='/o'",
     "A O X S", "A '/o' X S", kPrn, "A O X S", kNul, nullptr},
    // SKY: answers the unpacker's question with A, removes its leftover.
    {{76}, 57, "", kSnp, 0,
     "s:S=''; *:A='x'; V:A='l'|T:A='t'|N:A='e'",
     "A X S", "A X S", kPrn, "A X S", kNul, &kSkySteps},
    // ARI
    {{77}, 58, "", kStd, 0,
     "*:A='x',O='-+ -hy'; G:P='-g{PW}'; V:A='l'|T:A='t'|P:A='p'|R:O+' -o'|U:O+' -On'; N:O+' -i'; "
     "a:O+' -v'",
     "A O P X S", "A O P X S", kPrn, "A O P X S", kNul, nullptr},
    // UFA
    {{78}, 59, "", kStd, 0,
     "*:A='x',O='-y -std'; G:P='-g{PW}'; V:A='l'|T:A='t'|P/N:A='e'",
     "A O P X S", "A O P X S", kPrn, "A O P X S", kNul, nullptr},
    // Microsoft CAB (a row of ours): EXTRACT, the target after /L.
    {{79}, 85, "", kNoCd, 0,
     "*:A='/E'; V:A='/D'; R:O='/Y'; d:O+' /L {DIR}'",
     "A O X S", "A X S", kPrn, "A O X S", kNul, nullptr},
    // FOXSQZ
    {{80}, 60, "", kStd, 0,
     "V:A='L'|*:A='UPR'; R:A='UPRO'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // AR7
    {{81}, 61, "", kStd, 0,
     "s:S=''; V:A='l'|*:A='x'; P:A='p'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // TSComp
    {{82}, 62, "", kStd, 0,
     "s:S=''; V:A='-l -h'|*:A='-d -h'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // PPMZ: one output file, OUTFILE unless a plain name was given.
    {{83}, 63, "", kStd, 0,
     "e/w:S='OUTFILE'",
     "X S", "X S", kPrn, "X S", kNul, nullptr},
    // MS Compress (a row of ours): EXPAND -R into the target, the name
    // restored from the header.
    {{84}, 86, "", kSnp, 0,
     "*:A='-R'; V:A='-D'",
     "A X '.'", "A X '.'", kPrn, "A X '.'", kNul, nullptr},
    // MP3 (Varnok)
    {{85}, 64, "", kSnp, 0,
     "s:S=''",
     "X S", "X S", kPrn, "X S", kNul, nullptr},
    // ZET
    {{86}, 65, "", kStd, 0,
     "*:A='x'; V:A='l'|T:A='t'|N:A='e'",
     "A O X S", "A X S", kPrn, "A O X S", kNul, nullptr},
    // The XPack types: always through the interpreter.
    {{87}, 66, "", kNoCd, kAlwaysShell,
     "V:A='-l'|T:A='-t'|*:A='-e'",
     "A D X S", "X S", kPrn, "A D X S", kNul, &kXpackSteps},
    {{88}, 66, "", kNoCd, kAlwaysShell,
     "*:S='',A='-u'; b:D='B:'|*:D='A:'",
     "A D X S", "X S", kPrn, "A D X S", kNul, nullptr},
    {{93}, 66, "", kNoCd, kAlwaysShell,
     "*:S='',A='-ud'",
     "A D X S", "X S", kPrn, "A D X S", kNul, nullptr},
    // ARQ
    {{89}, 67, "", kNoCd, 0,
     "s:S=''; !d:D='.\\'; *:A='-x'; R:O='-o'; G:P='-p{PW}'; V:A='-v'|T:A='-t'; Q+!P:O+' -l'",
     "A O P X S D", "A O P X S D", kPrn, "A O P X S D", kNul, nullptr},
    // VEX
    {{90}, 68, "", kStd, 0,
     "s/T:S=''; *:A='x -r',O='-c- -y'; V:A='l -r'|T:A='t -r'|R:O='-yo'; N/P:A='e -r'; G:P='-p{PW}'",
     "A O P X S", "A O P X S", kPrn, "A O P X S", ">NUL", nullptr},
    // Squash: the literal " -y" takes the place of the options when redirected.
    {{91}, 69, "", kSnp, 0,
     "*:S=''; N:A='e'|*:A='x'; V:A='v'; R:O='-y'",
     "A X S O", "A X S", " -y>PRN", "A X S", " -y>NUL", nullptr},
    // Terse
    {{92}, 70, "", kSnp, 0,
     "V/T:A='-h'",
     "X A", "X", ">PRN", "X A", ">NUL", nullptr},
    // Stuffit (Mac)
    {{94}, 71, "", kStd, 0,
     "*:A='-c'; V:A='-l'|T:A='-t'|R:O='-r'|U:O='-n'; N:O+' -d'",
     "A O X S", "A O X S", kPrn, "A O X S", kNul, nullptr},
    // UHarc
    {{97}, 72, "", kStd, 0,
     "*:A='r',O='-pr'; V:A='l'|R:O='-o'; N:O='-pn'",
     "A O X S", "A O X S", kPrn, "A O X S", kNul, nullptr},
    // ABComp
    {{98}, 73, "", kSnp, 0,
     "",
     "X", "X", ">PRN", "X", kNul, nullptr},
    // CMP (Quellin): listing and test only report the type.
    {{99}, 74, "", kSnp, 0,
     "*:A='/e /f'; R:O='/a'",
     "X A O", "X S A", kPrn, "X A O", kNul, &kCmpSteps},
    // BZip2 (a row of ours): one file, named after the archive less .bz2;
    // the input is kept (-k), /D removes it after a good run.
    {{100}, 84, "", kSnp, 0,
     "*:A='-d -k'; V/T:A='-t'|P:A='-c'; R:O='-f'; Q:O+' -q'",
     "A O X", "A X", kPrn, "A O X", kNul, nullptr},
    // LZO
    {{101}, 75, "", kStd, 0,
     "*:A='-d',O='-v'; V:A='-l'|T:A='-t'|R:O='-f'; Q/P:O='-q'",
     "A O X", "A O X", kPrn, "A O X", kNul, nullptr},
    // szip: the output file named after the archive.
    {{102}, 76, "", kSnp, 0,
     "",
     "X S", "X", ">PRN", "X S", kNul, &kSzipSteps},
    // Splint
    {{103}, 77, "", kStd, 0,
     "*:A='-d'; G:P='-g{PW}'",
     "A P X", "A P X", kPrn, "A P X", kNul, nullptr},
    // CAR
    {{106}, 78, "", kStd, 0,
     "*:A='x'; V:A='v'|T:A='t'|P:A='p'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // BOA
    {{108}, 79, "", kStd, 0,
     "*:A='-x'; N:A='-e'; V:A='-v'|T:A='-t'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // InstallShield Z
    {{109}, 80, "", kStd, 0,
     "*:A='-d'; V:A='-l'|T:A='-dt'|R:O='-o'|U:O='-ox'; !N:O+' -i'; Q/P:O+' -h'",
     "X S A O", "X S A O", ">PRN", "X S A O", ">NUL", nullptr},
    // ARG
    {{110}, 81, "", kStd, 0,
     "V:A='l'|*:A='e'",
     "A X S", "A X S", kPrn, "A X S", kNul, nullptr},
    // Gather
    {{111}, 82, "", kStd, 0,
     "",
     "X", "X", kPrn, "X", kNul, nullptr},
    // QFC
    {{115}, 83, "", kStd, 0,
     "*:A='-x'; V:A='-l'",
     "A X S", "A X S", ">PRN", "A X S", ">NUL", nullptr},
    // clang-format on
};

constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

struct CodeIndex {
  const HandlerRow* rows[256][4] = {};
  int counts[256] = {};
  CodeIndex() {
    for (const HandlerRow& row : kRows)
      for (std::uint8_t code : row.codes) {
        if (code == 0) break;
        if (counts[code] < 4) rows[code][counts[code]++] = &row;
      }
  }
};

const CodeIndex& Index() {
  static const CodeIndex index;
  return index;
}

}  // namespace

const HandlerRow* const* RowsForCode(std::uint8_t code, int& count) {
  count = Index().counts[code];
  return Index().rows[code];
}

const HandlerRow* TableRows(int& count) {
  count = kRowCount;
  return kRows;
}

bool HasHandler(std::uint8_t code) { return Index().counts[code] > 0; }
