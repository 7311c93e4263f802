@ECHO OFF
REM TOVEX archive [/D]: repacks an archive that QX can unpack into a VEX
REM archive of the same name beside it (extension .VEX). HUTCH makes the
REM staging directory in %TEMP%, QX unpacks into it, VEXWRITE packs it and
REM DEVEX tests the result; HUTCH /D removes the staging directory again.
REM /D deletes the original after success. On failure the original stays,
REM no VEX archive is left and the exit code is 1.
IF "%1"=="" GOTO USAGE
IF NOT EXIST %1 GOTO NOTFOUND
IF "%TEMP%"=="" GOTO NOTEMP
SET ANAME=%1
HUTCH %TEMP%
IF ERRORLEVEL 1 GOTO NOSTAGE
IF EXIST %ANAME%.VEX GOTO EXISTS
QX %ANAME%%AEXT% %HUTCH%\ /R /Q
IF ERRORLEVEL 1 GOTO FAILED
VEXWRITE %ANAME%.VEX .
IF ERRORLEVEL 1 GOTO FAILED
DEVEX T %ANAME%.VEX >NUL
IF ERRORLEVEL 1 GOTO FAILED
HUTCH %TEMP% /D >NUL
IF "%2"=="/D" DEL %ANAME%%AEXT%
IF "%2"=="/d" DEL %ANAME%%AEXT%
ECHO %ANAME%%AEXT% repacked into %ANAME%.VEX
GOTO END
:FAILED
IF EXIST %ANAME%.VEX DEL %ANAME%.VEX
HUTCH %TEMP% /D >NUL
ECHO TOVEX: %ANAME%%AEXT% could not be repacked; it is left as it was.
EXIT 1
:EXISTS
HUTCH %TEMP% /D >NUL
ECHO TOVEX: %ANAME%.VEX exists already; nothing was changed.
EXIT 1
:NOSTAGE
ECHO TOVEX: no staging directory in %TEMP%; nothing was changed.
EXIT 1
:NOTEMP
ECHO TOVEX: set TEMP to a directory for the staging directory.
EXIT 1
:NOTFOUND
ECHO TOVEX: %1 not found.
EXIT 1
:USAGE
ECHO Usage: TOVEX archive [/D]
ECHO Repacks the archive into a VEX archive beside it; /D deletes the original.
EXIT 1
:END
