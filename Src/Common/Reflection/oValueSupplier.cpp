/*
 * Both checks ask the supplier's GetValue about one subject at a time and stop at the first
 * mismatch; a null subject fails either check.
 */
#include "Reflection/oValueSupplier.h"

bool oCBoolMetaValueSupplier::AreAllTrue(oCTBuffer<oCRecSubject const* const> const& subjects) const
{
	for (oCRecSubject const* subject : subjects)
		if (!subject || !GetValue(*subject))
			return false;
	return true;
}

bool oCBoolMetaValueSupplier::AreAllFalse(oCTBuffer<oCRecSubject const* const> const& subjects) const
{
	for (oCRecSubject const* subject : subjects)
		if (!subject || GetValue(*subject))
			return false;
	return true;
}
