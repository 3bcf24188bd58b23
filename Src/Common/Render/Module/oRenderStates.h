#pragma once
// The fixed-function state of a render pass as the back end applies it, and
// the binding of one shader variant for a draw.
// oCRenderState: the blend block of the four colour attachments; equal blocks
// are kept once in a process-wide table and named by their index, so a pass
// holds a small id. oCRenderStates: depth test and writes, scissor, polygon
// offset and the id of its blend block. Registering happens at set-up, never
// per frame (the lookup is linear). oCRenderEffect: select a variant, bind it,
// hand it parameter sets, unbind; it owns nothing.
//
//     oCRenderEffect effect;
//     effect.SetVariant(material, oCShaderCompileParam());
//     if (effect.Bind()) {                               // false: no program yet
//         effect.ApplyParams(material.GetParams(), oCShaderParamApplyHint(2, true));
//         ...draw...
//         effect.Unbind();
//     }
//
// Main thread only; the table has no lock.

#include "Math/Geometry/oRect.h"

class oCMaterial;
class oCShader;
class oCShaderVariant;
class oCShaderCompileParam;
class oCShaderParamSet;

// Depth test: 0 off, 1 less, 2 less or equal, 3 greater, 4 greater or equal,
// 5 equal; the back end takes any other value as greater or equal.
struct oSZTestMode
{
	enum Type : unsigned
	{
		None,
		Less,
		LessEqual,
		Greater,
		GreaterEqual,
		Equal,
	};
};

struct oSFaceCulling
{
	enum Type : unsigned
	{
		None,
		Front,
		Back,
	};
};

struct oSBlendEquation
{
	enum Type : unsigned
	{
		Add,
		Subtract,
		Min,
		Max,
	};
};

// 1 alpha (source alpha, one minus source alpha), 2 additive (source alpha,
// one), 3 one-one (one, one).
struct oSBlendMode
{
	enum Type : unsigned
	{
		None,
		Alpha,
		Additive,
		OneOne,
	};
};

class oCRenderTargetBlendState
{
public:
	bool operator==(oCRenderTargetBlendState const& o) const
	{
		return m_bColorWrite == o.m_bColorWrite && m_uBlendMode == o.m_uBlendMode && m_uBlendEquation == o.m_uBlendEquation;
	}

	bool m_bColorWrite = true;                        // the back end takes attachment 0's value for all
	unsigned m_uBlendMode = oSBlendMode::None;        // oSBlendMode
	unsigned m_uBlendEquation = oSBlendEquation::Add; // oSBlendEquation
};

class oCRenderState
{
public:
	static constexpr unsigned c_uTargetCount = 4;

	bool operator==(oCRenderState const& o) const;
	bool operator!=(oCRenderState const& o) const { return !(*this == o); }
	void Reset() { *this = oCRenderState(); }

	// The index of the first equal block of the table; a new block is
	// appended and installed once through the render module.
	static unsigned RegisterOrGetRenderStateId(oCRenderState const& state);
	// A copy of the block; the default block for an id not in the table.
	static oCRenderState GetRenderStateFromId(unsigned id);
	static unsigned GetRenderStateCount();

	oCRenderTargetBlendState m_aTargets[c_uTargetCount];
};

class oCRenderStates
{
public:
	oCRenderStates() { Reset(); }

	// Depth test off, no depth writes, no offset, the default blend block.
	// The scissor is kept.
	void Reset();
	void RegisterRenderState(oCRenderState const& state) { m_uRenderStateId = oCRenderState::RegisterOrGetRenderStateId(state); }
	oCRenderState GetRenderState() const { return oCRenderState::GetRenderStateFromId(m_uRenderStateId); }

	unsigned m_uZTest = oSZTestMode::None; // oSZTestMode
	bool m_bDepthWrite = false;
	oCIntRect m_oScissor;                // pixels; zero width and height: no scissor
	float m_fPolygonOffsetFactor = 0.0f; // with the units: offset on unless both are 0
	float m_fPolygonOffsetUnits = 0.0f;
	unsigned m_uRenderStateId = 0; // index in the blend-block table
};

// Passed unchanged to the render module with each parameter set: {2, true}
// for a material's parameters, {1, true} for per-object matrices, {0, true}
// for per-draw and override parameters.
class oCShaderParamApplyHint
{
public:
	oCShaderParamApplyHint() = default;
	oCShaderParamApplyHint(int stage, bool flag) : m_iStage(stage), m_bFlag(flag) {}

	int m_iStage = 0;
	bool m_bFlag = false;
};
typedef oCShaderParamApplyHint oCRenderEffectApplyHint;

class oCRenderEffect
{
public:
	// The variant of the material's shader for the word; a material without a
	// shader leaves the variant as it was.
	void SetVariant(oCMaterial const& material, oCShaderCompileParam const& word);
	void SetVariant(oCShader& shader, oCShaderCompileParam const& word);
	// Binds through the render module when the variant has its program (the
	// back end's object is set); false otherwise, the bound flag unchanged.
	bool Bind();
	void Unbind();
	// A set without parameters never reaches the render module.
	void ApplyParams(oCShaderParamSet const& set, oCRenderEffectApplyHint const& hint);

	bool IsBound() const { return m_bBound; }
	oCShaderVariant* GetVariant() const { return m_pVariant; }

	bool m_bBound = false;
	oCShaderVariant* m_pVariant = nullptr; // not owned
};
