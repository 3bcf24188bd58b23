#pragma once
// The stored records of particle effector settings typed as text, field
// after field, for the tests that load every stored minor version: the
// record of one class with its active flag, the value lines, the float ramp
// and curve forms, and a settings record loaded from such a text.

#include <sstream>
#include <string>
#include <vector>

#include "Math/Curves/oControlPointCurve.h"
#include "ParticleTestSupport.h"
#include "Support/TestSerialization.h"

namespace oParticleRecordText
{
	// The text form of one settings record of class (name, id) stored at
	// minor version `minor`, with the active flag (unless the class stores
	// none), then body.
	inline std::string Record(char const* name, unsigned id, unsigned minor, std::string const& body, bool activeFlag = true)
	{
		std::ostringstream o;
		o << "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n"
		  << "*Class0=" << name << "[" << id << "](1." << minor << ")<[79442090]\n"
		  << "*Class1=oI3dParticleEffectorSetting[79442090](1.0)<[79609644]\n"
		  << "*Class2=oIRsSettings[79609644](1.0)<[1941868]\n"
		  << "*Class3=oISerializable[1941868](1.0)\n"
		  << "*Objects=0\nObject=C0\n{\n"
		  << (activeFlag ? "b|(null)=1\n" : "")
		  << body << "}\n";
		return o.str();
	}

	inline std::string F(float v)
	{
		std::ostringstream o;
		o << "f|(null)=" << v << "\n";
		return o.str();
	}
	inline std::string U(unsigned v) { return "u|(null)=" + std::to_string(v) + "\n"; }
	inline std::string B(bool v) { return v ? "b|(null)=1\n" : "b|(null)=0\n"; }

	// A float ramp of those keys over the valid range [0, 1].
	inline std::string Ramp(std::vector<std::pair<float, float>> const& keys)
	{
		std::string s = U(0) + F(0.f) + F(1.f) + "u|Vector.Length=" + std::to_string(keys.size()) + "\n";
		for (auto const& k : keys)
			s += F(k.first) + F(k.second);
		return s;
	}

	// A curve of linear points over x in [0, 1], sampled every 1/60.
	inline std::string Curve(std::vector<std::pair<float, float>> const& points)
	{
		std::string s = U(2) + "u|Vector.Length=" + std::to_string(points.size()) + "\n";
		for (auto const& p : points)
			s += F(p.first) + F(p.second) + F(p.first - 0.1f) + F(p.second) + F(p.first + 0.1f) + F(p.second) + B(true) + "i|(null)=1\n";
		return s + B(true) + B(false) + F(0.f) + F(1.f) + F(0.0166666675f);
	}

	template <class T>
	struct oSTLoaded
	{
		T& m_oSettings = oTestNewRecord<T>();
		bool m_bLoaded;
		explicit oSTLoaded(std::string const& text) : m_bLoaded(oTestLoadObject(m_oSettings, text, false)) {}
		~oSTLoaded() { oISerializable::DestroyObject(&m_oSettings); }
	};

	inline float Y(oCControlPointCurve const& c, float x) { return c.EvalAtLinear(x).m_fY; }
} // namespace oParticleRecordText

// Emitter and renderer records over a base of minor 0 (an emitter's: rate
// 20, pre-warm source off; a renderer's: active), and the lines of their
// vector, integer and string fields.
inline std::string oTestParticleRecord(char const* name, unsigned id, unsigned minor, bool renderer, std::string const& body)
{
	std::ostringstream o;
	o << "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n"
	  << "*Class0=" << name << "[" << id << "](1." << minor << ")<[" << (renderer ? 79644801 : 79480026) << "]\n"
	  << (renderer ? "*Class1=oI3dParticleRendererSetting[79644801](1.0)<[79609644]\n" : "*Class1=oI3dParticleEmitterSetting[79480026](1.0)<[79609644]\n")
	  << "*Class2=oIRsSettings[79609644](1.0)<[1941868]\n"
	  << "*Class3=oISerializable[1941868](1.0)\n"
	  << "*Objects=0\nObject=C0\n{\n"
	  << (renderer ? "b|(null)=1\n" : "f|(null)=20\nb|(null)=0\n") << body << "}\n";
	return o.str();
}
inline std::string oTestF(float x) { return oParticleRecordText::F(x); }
inline std::string oTestB(bool b) { return oParticleRecordText::B(b); }
inline std::string oTestV(float x, float y, float z) { return oTestF(x) + oTestF(y) + oTestF(z); }
inline std::string oTestI(int i) { return "i|(null)=" + std::to_string(i) + "\n"; }
inline std::string oTestS(std::string const& s) { return "s|(null)=" + s + "\n"; }
