#pragma once
// DOS services of the C run time: drives, their current directories and find-first, over a
// drive table. By default C: is "/" and its current directory is the process's working
// directory; the harness can map any letter to a host folder (zqh::MapDrive).
//
// Implemented:
//  [X] getcurdir, getdisk, setdisk, _getdrive, _chdrive, _chdir, findfirst, findnext.
//  [X] DOS paths: drive letters, backslashes, "." and "..", components matched against the
//      host folders without regard to case ("WORK\SUB" finds host "work/Sub").
// Deviations:
//  - No volume labels, no hidden or system attributes; a read-only entry has FA_RDONLY.
//  - A host name longer than 12 characters is reported cut to 12 in ff_name.
//  - findnext works while at most 32 searches are in progress; older ones are forgotten.
#include "types.h"

#define MAXDRIVE 3
#define MAXDIR 66
#define MAXPATH 80

#define FA_NORMAL 0x00
#define FA_RDONLY 0x01
#define FA_HIDDEN 0x02
#define FA_SYSTEM 0x04
#define FA_LABEL 0x08
#define FA_DIREC 0x10
#define FA_ARCH 0x20

// Natural layout: the record never travels through a file or a host.
struct ffblk {
    char ff_reserved[21]; // search state kept by findfirst for findnext
    BYTE ff_attrib;
    WORD ff_ftime;  // DOS time word
    WORD ff_fdate;  // DOS date word
    DWORD ff_fsize; // 0xFFFFFFFF for a file of 4 GiB or more
    char ff_name[13];
};

// Current directory of drive (0 = current drive, 1 = A:) without the drive and the leading
// backslash ("" for the root), into `directory` of MAXDIR bytes. 0, or -1 for a drive that is
// not in the table or a directory longer than MAXDIR - 1 characters.
int getcurdir(int drive, char* directory);
int getdisk();           // current drive, 0 = A:
int setdisk(int drive);  // 0 = A:; returns the number of drives (26)
int _getdrive();         // current drive, 1 = A:
int _chdrive(int drive); // 1 = A:; 0, or -1 for a drive that is not in the table
// Makes a DOS path ("C:\WORK", "..\OTHER", "\") the current directory of its drive; the
// current drive stays. 0, or -1 when it is not an existing directory.
int _chdir(const char* path);
// The first entry that matches `path` (wildcards "*" and "?" in its last component) with the
// attributes: normal files always, directories with FA_DIREC. 0, or -1 when none matches.
int findfirst(const char* path, ffblk* block, int attributes);
int findnext(ffblk* block);
