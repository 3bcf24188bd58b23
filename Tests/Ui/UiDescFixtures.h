#pragma once
// Typed stored forms of element descriptions for the fixture tests: the text
// header of one description class under oC2dElementDesc, and the current
// base fields with an identifier.

#include <string>

inline std::string oUiDescHeader(char const* className, unsigned id, unsigned minor)
{
	return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
		   "*Class1=oC2dElementDesc[126437069](1.11)<[1941868]\n*Class2=" +
		   std::string(className) + "[" + std::to_string(id) + "](1." + std::to_string(minor) + ")<[126437069]\n*Objects=0\nObject=C2\n{\n";
}

inline std::string oUiDescBase(char const* id)
{
	return "b|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\nb|(null)=0\nb|(null)=0\nb|(null)=0\nf|(null)=1\nf|(null)=1\n"
		   "b|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\ns|(null)=" +
		   std::string(id) + "\nb|(null)=1\nb|(null)=0\nf|(null)=0\ns|(null)=\nf|(null)=0\nu|(null)=0\nu|Vector.Length=0\ns|(null)=\n";
}
