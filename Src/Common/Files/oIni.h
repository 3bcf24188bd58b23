#pragma once
// Line-oriented INI engine. Reads answer from a parse of the file that is
// kept per path (a few files) and made anew whenever the file changed on disk
// (written, replaced, moved or deleted): every read sees the file as it is
// now, also after a rewrite of the same size within the same second. The
// functions may be called from any thread. On the main thread a read of an
// unchanged file makes no system call where the kernel signals changes
// (SIGIO, taken only while nobody else handles it); elsewhere it makes one.
//
// Syntax: "[Section]" headers, "key = value" (or "key : value") lines, ';' and
// '#' comment lines; keys before the first header belong to the empty section.
// Section and key names compare ignoring case. Values may be written between
// double quotes, in which ';' and '#' stay and \" or "" stand for one quote.
// A line holds at most c_iIniMaxLineLength characters before its line end.

static constexpr int c_iIniLineBufferSize = 512;
static constexpr int c_iIniMaxLineLength = c_iIniLineBufferSize - 2;

// The value of key in section, else defaultValue, copied into buffer (at most
// bufferSize - 1 characters, always terminated). Returns the stored length;
// 0 with the buffer untouched when key or buffer is missing or bufferSize <= 0.
int ini_gets(char const* section, char const* key, char const* defaultValue, char* buffer, int bufferSize, char const* fileName);
// Decimal integer value; defaultValue when missing or empty.
long ini_getl(char const* section, char const* key, long defaultValue, char const* fileName);
// Name of section number index (file order); empty and 0 when there is none.
int ini_getsection(int index, char* buffer, int bufferSize, char const* fileName);
// Name of key number index of section; empty and 0 when there is none.
int ini_getkey(char const* section, int index, char* buffer, int bufferSize, char const* fileName);
// Sets a value; a null value removes the key, a null key removes the section.
// The file is rewritten into a unique temporary file beside it, which then
// replaces it in one rename: the old file stays whole until the new one is
// complete. A source line too long to copy refuses the write (false).
int ini_puts(char const* section, char const* key, char const* value, char const* fileName);
int ini_putl(char const* section, char const* key, long value, char const* fileName);

// For tests: file dates are taken as a file system keeping them to this many
// nanoseconds would store them (1000000000: whole seconds; 0: as they are).
void _oIniSetStampGranularity(long nanoseconds);
// For tests: reads of the change-notice queue so far (one system call each);
// whether changes arrive as a signal (true) or the queue is read at every read
// (false); dropping the queue and its watches, so that the next read sets them
// up anew and takes SIGIO again if it is free.
unsigned long long _oIniNoticeQueueReads();
bool _oIniNoticesSignalled();
void _oIniResetNotices();

int _oReadPrivateProfileString(char const* section, char const* key, char const* defaultValue, char* buffer, int bufferSize, char const* fileName);
bool _oWritePrivateProfileString(char const* section, char const* key, char const* value, char const* fileName);
