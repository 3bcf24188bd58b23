#pragma once
// The vertex attributes of GL draws, and the last GL error as text.
//
// oSGlBindParam: the fixed table of attributes every mesh draw binds (ten
// static ones, in the 80-byte main vertex, the 32-byte skinning vertex and
// the one-vec4 extra layer) and the three instanced ones whose locations each
// linked program reports. An attribute is bound only when all its required
// flags are in ComputeBufferFlags, its buffer exists and the program has a
// location for it:
//
//     unsigned count = 0;
//     oSGlBindParam const* params = oSGlBindParam::GetAllStaticParams(count);
//     int const flags = oSGlBindParam::ComputeBufferFlags(material, skinned);
//     for (unsigned i = 0; i < count; ++i)
//         if ((params[i].m_iRequiredFlags & flags) == params[i].m_iRequiredFlags) ...bind...
//
// The error texts: "GL_INVALID_OPERATION (1282) <no GLU for GL error texts>".
// Main thread only (the last error is one process-wide value).

#include "Kernel/Strings/oString.h"

class oCMaterial;

inline constexpr char c_szPositionBindParamName[] = "position";
inline constexpr char c_szNormalBindParamName[] = "normal";
inline constexpr char c_szTangentBindParamName[] = "inTangent";
inline constexpr char c_szUvBindParamName[] = "inUVs";
inline constexpr char c_szUv2BindParamName[] = "inUV2s";
inline constexpr char c_szColorBindParamName[] = "inColor";

struct oSGlBindParam
{
	// Which vertex buffer of the mesh holds the attribute.
	enum EBuffer : unsigned
	{
		eMain,     // 80-byte vertex
		eSkinning, // 32-byte vertex
		eExtra,    // one vec4 per vertex
		eInstance, // the per-instance record
	};
	// Buffer flags: what a draw provides beyond position, normal and coordinates.
	static constexpr int c_iTangentFlag = 1; // tangent and binormal, always provided
	static constexpr int c_iColorFlag = 2;   // the material reads vertex colour
	static constexpr int c_iSkinFlag = 4;    // the primitive carries skinning matrices

	char const* m_szName;
	EBuffer m_eBuffer;
	int m_iRequiredFlags;
	unsigned m_uOffset; // bytes in the vertex (or instance record)
	unsigned m_uSize;   // bytes; size / 4 float components

	static constexpr unsigned c_uStaticCount = 10;
	static constexpr unsigned c_uInstancedCount = 3;
	static oSGlBindParam const* GetAllStaticParams(unsigned& count);
	static oSGlBindParam const* GetAllInstancedParams(unsigned& count);
	// Bit 0 always, bit 1 when the material uses vertex colour, bit 2 for a
	// skinned draw.
	static int ComputeBufferFlags(oCMaterial const& material, bool skinned);
};

inline constexpr oSGlBindParam c_aGlStaticBindParams[oSGlBindParam::c_uStaticCount] = {
	{c_szPositionBindParamName, oSGlBindParam::eMain, 0, 0, 12},
	{c_szNormalBindParamName, oSGlBindParam::eMain, 0, 12, 12},
	{c_szUvBindParamName, oSGlBindParam::eMain, 0, 64, 8},
	{c_szUv2BindParamName, oSGlBindParam::eMain, 0, 72, 8},
	{c_szTangentBindParamName, oSGlBindParam::eMain, oSGlBindParam::c_iTangentFlag, 36, 12},
	{"inBinormal", oSGlBindParam::eMain, oSGlBindParam::c_iTangentFlag, 24, 12},
	{c_szColorBindParamName, oSGlBindParam::eMain, oSGlBindParam::c_iColorFlag, 48, 16},
	{"inSkinWeights", oSGlBindParam::eSkinning, oSGlBindParam::c_iSkinFlag, 0, 16},
	{"inSkinIndices", oSGlBindParam::eSkinning, oSGlBindParam::c_iSkinFlag, 16, 16},
	{"inBlind0", oSGlBindParam::eExtra, 0, 0, 16},
};

// Offsets in the per-instance record; only their locations are read from a
// program (size 0): the instanced draw lays the record out.
inline constexpr oSGlBindParam c_aGlInstancedBindParams[oSGlBindParam::c_uInstancedCount] = {
	{"world", oSGlBindParam::eInstance, 0, 0, 0},
	{"instColor", oSGlBindParam::eInstance, 0, 16, 0},
	{"instAnimUv", oSGlBindParam::eInstance, 0, 20, 0},
};

// Reads glGetError and keeps it as the last error.
unsigned oGlGetError();
unsigned oGlGetLastError();
void oGlClearLastError();
// False for 0; otherwise appends "<name> (<code>) <no GLU for GL error texts>".
bool oGlGetErrorText(unsigned code, oCTString<char>& text);
bool oGlGetLastErrorText(oCTString<char>& text);
