#pragma once
// oCK7CampScoringCategory: one scoring line of a camp. Its two counts (the
// first hero's, or the only one, and Gorvald's) are summed and turned into
// a score by a straight line between two reference counts:
//
//     Time: counts 0..300, scores 1000..0  ->  150 s scores 500, 400 s 0
//
// A category whose score falls as its count rises simply has its score at
// the lower count above its score at the higher one. The counts are a run's
// only: they are neither stored nor saved. Stored (1.0): the reference
// counts, the reference scores, the type.

#include "Serialization/oSerializer.h"
#include "Tarn/App/oK7Common.h"

#include <cstdint>

class oCK7CampScoringCategory : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CampScoringCategory, oISerializable, 299428107)
public:
	oCK7CampScoringCategory() = default;
	explicit oCK7CampScoringCategory(oSK7CampScoringCategoryType::EType type) : m_eType(type) {}
	oCK7CampScoringCategory(oCK7CampScoringCategory const& other);
	oCK7CampScoringCategory& operator=(oCK7CampScoringCategory const& other);

	bool Serialize(oISerializer& s) override;
	// The type's label.
	void BuildShortName(oCTString<char>& out) const override;

	// Both counts summed (in 32 bits without sign, as the score reads them).
	uint32_t GetTotalCount() const { return uint32_t(m_aiCounts[0]) + uint32_t(m_aiCounts[1]); }
	// The score of both counts. Equal reference counts have no slope: the
	// count at or above them scores the higher reference, below it the
	// lower (no division by zero).
	int32_t ComputeScore() const;
	// 0 at the lower of the two reference scores, 2 at the higher (also when
	// both are equal), 1 between.
	unsigned GetResult(int32_t score) const;
	// "%d" of the count, "%02d:%02d" (minutes, seconds) for the time.
	void FormatCount(int32_t count, oCTString<char>& out) const;
	void ClearCounts() { m_aiCounts[0] = m_aiCounts[1] = 0; }

	uint32_t m_uMinCount = 0;
	uint32_t m_uMaxCount = 10;
	int32_t m_iScoreAtMin = 0;
	int32_t m_iScoreAtMax = 0;
	oSK7CampScoringCategoryType::EType m_eType = oSK7CampScoringCategoryType::Time;
	int32_t m_aiCounts[2] = {0, 0};
};
