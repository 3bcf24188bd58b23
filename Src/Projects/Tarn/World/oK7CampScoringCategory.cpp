/*
 * Turns the counts gathered in a run into a score, a grade and display text. ComputeScore places
 * the summed counts between the reference counts, and GetResult grades a score against the same
 * two reference scores. Serialize covers the references and the type alone, while copying takes
 * the run's counts along as well.
 */
#include "Tarn/World/oK7CampScoringCategory.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

#include <cstdio>

void oCK7CampScoringCategory::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7CampScoringCategory)

oCK7CampScoringCategory::oCK7CampScoringCategory(oCK7CampScoringCategory const& other) : oISerializable() { *this = other; }

oCK7CampScoringCategory& oCK7CampScoringCategory::operator=(oCK7CampScoringCategory const& other)
{
	m_uMinCount = other.m_uMinCount;
	m_uMaxCount = other.m_uMaxCount;
	m_iScoreAtMin = other.m_iScoreAtMin;
	m_iScoreAtMax = other.m_iScoreAtMax;
	m_eType = other.m_eType;
	m_aiCounts[0] = other.m_aiCounts[0];
	m_aiCounts[1] = other.m_aiCounts[1];
	return *this;
}

bool oCK7CampScoringCategory::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_uMinCount, nullptr) && s.Serialize(m_uMaxCount, nullptr) &&
		   s.Serialize(m_iScoreAtMin, nullptr) && s.Serialize(m_iScoreAtMax, nullptr) &&
		   oSerializeEnumInRange(s, m_eType, nullptr, 0, int(oSK7CampScoringCategoryType::Count));
}

void oCK7CampScoringCategory::BuildShortName(oCTString<char>& out) const { out = oSK7CampScoringCategoryType::GetLabel(unsigned(m_eType)); }

int32_t oCK7CampScoringCategory::ComputeScore() const
{
	uint32_t const total = GetTotalCount();
	if (m_uMaxCount == m_uMinCount)
		return total >= m_uMaxCount ? m_iScoreAtMax : m_iScoreAtMin;
	// Clamping keeps x within 0 to 1, so the score stays between the two reference scores.
	uint32_t const v = total <= m_uMinCount ? m_uMinCount : (total < m_uMaxCount ? total : m_uMaxCount);
	// Reversed references (max below min) keep the line between them.
	float const x = (float(v) - float(m_uMinCount)) / (float(m_uMaxCount) - float(m_uMinCount));
	// The cast drops the fraction: counts 0 to 300 with scores 1000 to 0 give x = 1/3 at a total
	// of 100, and 666.67 becomes 666.
	return int32_t((1.f - x) * float(m_iScoreAtMin) + x * float(m_iScoreAtMax));
}

unsigned oCK7CampScoringCategory::GetResult(int32_t score) const
{
	int32_t const low = m_iScoreAtMin < m_iScoreAtMax ? m_iScoreAtMin : m_iScoreAtMax;
	int32_t const high = m_iScoreAtMin < m_iScoreAtMax ? m_iScoreAtMax : m_iScoreAtMin;
	// Tested before the low end, so equal references grade as 2.
	if (score == high)
		return 2;
	return score == low ? 0 : 1;
}

void oCK7CampScoringCategory::FormatCount(int32_t count, oCTString<char>& out) const
{
	char text[32];
	// 75 gives 01:15; two digits are only a minimum width, so 6000 gives 100:00.
	if (m_eType == oSK7CampScoringCategoryType::Time)
		std::snprintf(text, sizeof text, "%02d:%02d", count / 60, count % 60);
	else
		std::snprintf(text, sizeof text, "%d", count);
	out = oCTString<char>(text);
}
