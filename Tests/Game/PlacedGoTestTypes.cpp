/*
 * Registers the concrete test classes with the reflection system and builds the text of a file
 * that holds one object. The head lists the caller's class rows, then the shared base rows, and
 * opens Object=C0, so the first row given is the class of the object. The body follows with the
 * game-object fields, and the caller appends the fields of the derived classes and the closing
 * brace.
 */
#include "PlacedGoTestTypes.h"

#include "Reflection/oMetaClass.h"

// clang-format off
void oCTestPosRotGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestPosRotGo)
void oCTestDynPosRotGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestDynPosRotGo)
void oCTestMatrixGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestMatrixGo)
void oCTestDynMatrixGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestDynMatrixGo)
void oCTestExtentGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestExtentGo)
void oCTestPosRotSolidGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestPosRotSolidGo)
// clang-format on

std::string oTestGoFileHead(std::initializer_list<char const*> rows)
{
	static char const* const c_aBase[] = {
		"oCGameObject[6034](1.12)<[6033]",
		"oIGameObject[6033](1.0)<[45427]",
		"oIGameComposite[45427](1.0)<[45428]",
		"oIGameAtom[45428](1.1)<[836570]",
		"oISynchronizable[836570](1.1)<[1941868]",
		"oISerializable[1941868](1.0)",
	};
	// The 6 is the length of c_aBase and has to follow it: three rows give *Classes=9, numbered 0
	// to 8.
	std::string head = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + std::to_string(rows.size() + 6) + "\n";
	unsigned i = 0;
	for (char const* row : rows)
		head += "*Class" + std::to_string(i++) + "=" + row + "\n";
	for (char const* row : c_aBase)
		head += "*Class" + std::to_string(i++) + "=" + row + "\n";
	return head + "*Objects=0\nObject=C0\n{\n";
}

std::string oTestGoBody(char const* name)
{
	return std::string("b|=0\ns|=") + name +
		   "\ns|=\nb|=0\nb|=1\nb|=1\nb|=1\nu|FlagsMgrVersion=0\nu|Flags=0\nb|=0\n"
		   "s|=\ns|=\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nb|=0\nb|=0\n";
}
