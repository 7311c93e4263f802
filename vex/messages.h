// Every text DEVEX writes, in one place ("\n" is a line feed; B3h and FEh
// are the code-page-437 line and square characters).
#pragma once

namespace vex {

inline constexpr char kMsgBanner[] = "\nFree DEVEX utility v1.1b\n";
inline constexpr char kMsgUsage[] =
    "\n\nUsage: DEVEX <command> <archive[.vex]> <destination directory>\n\nCommands:\n"
    "  e   Extract files\n  l   List archive\n  t   Test archive integrity\n"
    "  v   List archive (verbose)\n  x   Extract files with full path";
inline constexpr char kMsgArchiveNotFound[] = "\nArchive %s not found";
inline constexpr char kMsgNotEnoughMemory[] = "\nNot enough memory";
inline constexpr char kMsgFirstVolume[] = "\nFirst volume of archive required!";
inline constexpr char kMsgErrorOccurred[] = "\nError occurred during extraction";
inline constexpr char kMsgCriticalError[] = "\nCritical error on drive %c";
inline constexpr char kMsgDestinationTooLong[] = "\nDestination too long: %s";

inline constexpr char kMsgErrorOpening[] = "\nError opening file %s";
inline constexpr char kMsgInvalidArchive[] = "\nInvalid archive file: %s";
// A file named on its own that holds no VEX archive (before the usage text).
inline constexpr char kMsgNotVexArchive[] = "\n%s is not a VEX archive";
inline constexpr char kMsgProcessing[] = "\n\n  Processing archive %s\n";
inline constexpr char kMsgArchiveBroken[] = "\nError: archive is broken";
inline constexpr char kMsgReadError[] = "\nRead error";
inline constexpr char kMsgVolumeOpenFailed[] = "\nError while opening archive. File not found or archive broken.";

inline constexpr char kMsgDictionaryTooLarge[] = "\nNot enough memory or dictionary of archive too large.";
inline constexpr char kMsgUnknownMethod[] = "\nFile compressed with unknown method. Decompression not possible.";

inline constexpr char kMsgExtracting[] = "\nExtracting %s";
inline constexpr char kMsgTesting[] = "\nTesting %s";
inline constexpr char kMsgAnalyzing[] = "\nAnalyzing %s";
inline constexpr char kMsgWriteError[] = "\nWrite error";
inline constexpr char kMsgCrcError[] = "          CRC-check error";
inline constexpr char kMsgCrcOk[] = "          CRC OK";
inline constexpr char kMsgCouldNotCreateDir[] = "\n Could not create directory: %s";
inline constexpr char kMsgFileExists[] = "\n File exists: %s";
inline constexpr char kMsgOverwrite[] = " Overwrite existing file?";
inline constexpr char kMsgCouldNotCreateFile[] = "\n Could not create destination file: %s";
inline constexpr char kMsgNoFileName[] = "\n Skipped, no file name in the stored name: %.*s";
inline constexpr char kMsgNameTooLong[] = "\n Skipped, name too long: %s";
inline constexpr char kMsgThroughLink[] = "\n Not written through a link: %s";
inline constexpr char kMsgTriedOverwriteArchive[] = "\n\n Tried to overwrite archive %s\n";
inline constexpr char kMsgCouldNotDelete[] = "\n Could not delete file or directory. Access denied.\n";
inline constexpr char kMsgErrorCreatingDir[] = "\n Error while creating directory.";

inline constexpr char kMsgPressAnyKey[] = "\n<-Press any key to continue->";
inline constexpr char kMsgListHeading[] =
    "\nDate    \xB3Time \xB3Packed     \xB3Size     \xB3Ratio\xB3"
    "File\n";
inline constexpr char kMsgListRow[] = "\n%02d.%02d.%02d\xB3%02d:%02d\xB3%c%c%9lu\xB3%9lu\xB3%4d%%\xB3%c%s";
inline constexpr char kMsgListTotals[] = "\n\n                 %9lu\xB3%9lu\xB3%4d%%\xB3 %d file%s";

inline constexpr char kMsgUseCurrentPassword[] = "Found encrypted file. Use current password?";
inline constexpr char kMsgFoundEncrypted[] = "\n Found encrypted file: %s";
inline constexpr char kMsgEnterPassword[] = "Enter password: ";

inline constexpr char kMsgUsingEms[] = "\n  \xFE Using %4dKb EMS";
inline constexpr char kMsgUsingXms[] = "\n  \xFE Using %4dKb XMS";

}  // namespace vex
