#pragma once
// oCShadowRenderSettings: the pipeline setting that carries the shadow
// filtering level. The settings stack treats it like every pipeline setting:
// each time it re-blends, it resets its current copy (level 0), blends in the
// users' copies with their intensities and hands the result to the
// pipeline's ApplySettings, which puts the level into the shader parameter
// "shadowFilteringLevel".
//
//     oCShadowRenderSettings soft;
//     soft.m_iFilteringLevel = 3;              // listed by a settings owner
//     ...                                      // a user pushed at 0.5 blends 0 -> 1
//
// Levels blend in double precision and truncate toward zero, so that two
// equal levels blend to exactly that level whatever the weight.

#include <cstdint>

#include "Render/Pipeline/oRenderPipelineSettings.h"

class oCShadowRenderSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCShadowRenderSettings, oIRenderPipelineSettings, 280915032)
public:
	// 16X PCF: more than any platform should ask for.
	static constexpr int32_t c_iLevel16xPcf = 4;

	// The base fields, then the level; false as soon as one part fails.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override { m_iFilteringLevel = 0; }
	// level + t (target's level - level), truncated toward zero; t outside
	// [0, 1] is clamped and a NaN t counts as 0.
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;
	// The check before start with the 16X PCF level: one Warn entry about
	// name, with value, on atom. Anything else adds nothing.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value, oCTString<char> name) const override;

	int32_t m_iFilteringLevel = 0;
};
