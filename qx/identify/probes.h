// Executable and self-extractor probes: fixed texts at fixed offsets from the
// first byte of the file (never from the end of the DOS image), or, for one
// step, from its end. A read that would come up short is no match.
#pragma once
#include "common/short_string.h"
#include "qx/identify/view.h"

enum class ProbeId : std::uint8_t {
  ZipSfx,
  RarSfx,
  VexSfx,
  Uc2Sfx,
  AinSfx,
  Lzexe,
  Diet,
  Pklite,
  TinyProg,
  Wwpack,
  ArxSfx,
  InstallShield,
};

bool RunProbe(ProbeId probe, const FileView& file);

bool ProbeZipSfx(const FileView& file);
bool ProbeRarSfx(const FileView& file);
bool ProbeVexSfx(const FileView& file);
bool ProbeUc2Sfx(const FileView& file);
bool ProbeAinSfx(const FileView& file);
bool ProbeLzexe(const FileView& file);
bool ProbeDiet(const FileView& file);
bool ProbePklite(const FileView& file);
bool ProbeTinyProg(const FileView& file);
bool ProbeWwpack(const FileView& file);
bool ProbeArxSfx(const FileView& file);
bool ProbeInstallShield(const FileView& file);

// The same probes on a file name: the file is opened, probed and closed;
// false when it cannot be opened.
bool ProbeZipSfx(const ShortString& name);
bool ProbeRarSfx(const ShortString& name);
bool ProbeVexSfx(const ShortString& name);
bool ProbeUc2Sfx(const ShortString& name);
bool ProbeAinSfx(const ShortString& name);
bool ProbeLzexe(const ShortString& name);
bool ProbeDiet(const ShortString& name);
bool ProbePklite(const ShortString& name);
bool ProbeTinyProg(const ShortString& name);
bool ProbeWwpack(const ShortString& name);
bool ProbeArxSfx(const ShortString& name);
bool ProbeInstallShield(const ShortString& name);
