#pragma once
// Free text, time and folder helpers used throughout the console. None keeps state
// between calls. Wide texts are UTF-32 std::wstring in memory; UTF-8 is the narrow
// encoding of files and protocols.
#include <cstdint>
#include <string>
#include <vector>

std::wstring Utf8ToWide(const char* text);
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// Characters the ANSI code page lacks become its default character.
std::string WideToAnsi(const std::wstring& text);
bool IsUtf8Text(const std::string& text);

// Removes blanks (U+0020 only) at both ends; tabs and line ends stay.
std::string TrimText(const std::string& text);
std::wstring TrimText(const std::wstring& text);
// Pieces between separators, skipping empty ones except the last; returns the count.
// An empty text or separator returns 0 and leaves the list as it was.
int SplitText(const std::string& text, const std::string& separator, std::vector<std::string>& pieces);
int SplitText(const std::wstring& text, const std::wstring& separator, std::vector<std::wstring>& pieces);
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with);
std::wstring ReplaceAll(const std::wstring& text, const std::wstring& what, const std::wstring& with);
bool TextEquals(const std::string& a, const std::string& b, bool caseSensitive);
// True when the text holds a CR or an LF (a command argument must not).
bool HasLineBreak(const std::string& text);
bool TextContains(const std::string& text, const std::string& part, bool caseSensitive);
bool SplitAtFirstOf(const std::string& text, std::string& left, std::string& right, const std::string& separators);
bool SplitToNumbers(const std::string& text, int& first, int& second, const std::string& separators);
std::string JoinWithSeparator(const std::string& first, const std::string& second, const std::string& separator);
bool IsIpv4Address(const char* text);
// Eight decimal digits from one generator per process, safe from any thread.
std::string MakeRandomDigits();
// The text with the number in place of its first "%d"; a text without one comes back
// as it is. Language texts that carry a number go through here, never through a
// formatter, so a stray "%s" or "%n" in a language file stays plain text.
std::wstring PutNumberInText(const std::wstring& text, long long number);
// The same for a text in place of the first "%s".
std::wstring PutTextInText(const std::wstring& text, const std::wstring& value);

// Local time as milliseconds since 1970; the seconds are 64-bit so the value keeps
// growing past 2038.
int64_t GetLocalTimeMs();
// True when anything matches the path (wildcards allowed).
bool FileExists(const std::wstring& path);
// Creates every folder of the path up to its last "/"; what follows it is not created.
void CreateFolderPath(const std::wstring& path);
// The running program's folder, ending with "/".
std::wstring GetModuleFolder();
