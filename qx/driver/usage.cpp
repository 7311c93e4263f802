// The console writer of QX and the usage text, one write per line.
#include "dos/files/console.h"
#include "dos/text/printable.h"
#include "qx/driver/driver.h"

namespace {

const char* const kUsageLines[] = {
    " \xFE\xFE\xFE Quexor \xFE\xFE\xFE,  Version 1.33b\r\n\r\n",
    " Syntax:        QX archive_name [filespec(s)] [targetpath\\] [switches]\r\n",
    " All parameters in brackets are optional. Meaning of the parameters:\r\n\r\n",
    " Archive name:  The archive or sfx file to be unpacked (wildcards allowed)\r\n",
    " Filespec(s):   The file(s) to be decompressed (wildcards allowed)\r\n",
    " Targetpath:    Directory to unpack the archive into (default: current dir,\r\n",
    "                the backslash at the end is mandatory).\r\n",
    " Switches:      /D    Delete archive after successful unpacking\r\n",
    "                /I    Identify only, don't unpack archive\r\n",
    "                /M    unpack Mailarchives (see documentation)\r\n",
    "                /N    do Not use embedded paths while unpacking\r\n",
    "                /P    Print file(s) on standard output device (if possible)\r\n",
    "                /Q    Quiet mode, suppresses shell output (where possible)\r\n",
    "                /R    Replace existing files (overwrite mode)\r\n",
    "                /S    Scan unpacked files for viruses\r\n",
    "                /T    Test archive integrity\r\n",
    "                /U    Update mode (decomp. only newer and nonexistent files)\r\n",
    "                /V    View archive contents\r\n",
    "                /Bdir move Bad archive to specified dir\r\n",
    "                /GPW  supply password PW for Garbled file\r\n",
    "                /X    XMS/EMS/disk swapping allowed\r\n",
    "                /A    target directory = Archive name",
};

}  // namespace

// Names in messages come from outside: no control character of theirs
// reaches the terminal.
void WriteConsole(std::string_view text) { dos::ConsoleWrite(dos::PrintableMessage(text)); }

void WriteUsage() {
  for (const char* line : kUsageLines) WriteConsole(line);
}
