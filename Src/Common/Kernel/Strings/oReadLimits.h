#pragma once
// Limits shared by every reader of stored data (object formats, curves,
// ramps, event tracks): a count read from a file is not trusted until the
// elements it announces have really been read.

// Largest element count a stored vector may announce.
inline constexpr unsigned c_uReadMaxVectorLength = 1000000;

// Elements reserved at once for a count read from a file: a false count then
// costs no more than this, and a real vector grows as its elements arrive.
inline constexpr unsigned c_uReadReserveCap = 4096;

// What to reserve for a count read from a file.
inline constexpr unsigned oReadReserveCount(unsigned count)
{
	return count < c_uReadReserveCap ? count : c_uReadReserveCap;
}
