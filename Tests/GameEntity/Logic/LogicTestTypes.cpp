/*
 * Turns trace lines and signal values into text that tests compare, checks saving and loading in
 * both formats, and replaces the draws of oRand() with chosen ones. The value spy and the random
 * draws both work by lifetime: they attach on construction and undo it on destruction.
 */
#include "LogicTestTypes.h"

#include <cstdio>

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestSerialization.h"

std::string oLogicSwitches()
{
	std::string text;
	for (std::string const& line : oSEntityTrace::Lines())
		if (!line.empty() && (line.back() == '*' || line.back() == '~'))
			text += (text.empty() ? "" : " ") + line;
	return text;
}

void oExpectLogicRoundTrip(oISerializable& object, size_t cut)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(object, binary);
		oISerializable* back = oISerializable::CreateObjectOfClass(*object.GetMetaClass());
		ASSERT_NE(back, nullptr);
		EXPECT_TRUE(oTestLoadObject(*back, saved, binary));
		EXPECT_EQ(oTestSaveObject(*back, binary), saved);
		// The cut file is read into the same object, so this must follow the comparison above. cut
		// must be at least 1 and at most the file size; beyond that the subtraction wraps and
		// substr returns the whole file.
		EXPECT_FALSE(oTestLoadObject(*back, saved.substr(0, saved.size() - cut), binary));
		oISerializable::DestroyObject(back);
	}
}

std::string oLogicValueText(oCEntityValueUnion const& value)
{
	char text[128];
	switch (value.GetType())
	{
	// Six significant digits hide float rounding: 0.1f prints as 0.1 and not as 0.100000001.
	case oCEntityValueUnion::Float: std::snprintf(text, sizeof(text), "%.6g", double(value.GetFloat())); break;
	case oCEntityValueUnion::Int: std::snprintf(text, sizeof(text), "%d", value.GetInt()); break;
	case oCEntityValueUnion::Bool: return value.GetBool() ? "true" : "false";
	case oCEntityValueUnion::Vec3:
		std::snprintf(text, sizeof(text), "(%.6g, %.6g, %.6g)", double(value.GetVec3().m_fX), double(value.GetVec3().m_fY),
			double(value.GetVec3().m_fZ));
		break;
	case oCEntityValueUnion::Color:
		std::snprintf(text, sizeof(text), "rgba(%.6g, %.6g, %.6g, %.6g)", double(value.GetColor().m_fR), double(value.GetColor().m_fG),
			double(value.GetColor().m_fB), double(value.GetColor().m_fA));
		break;
	case oCEntityValueUnion::String: return "\"" + std::string(value.GetString().GetPtr(), value.GetString().GetLength()) + "\"";
	default: return "?";
	}
	return text;
}

oCLogicValueSpy::oCLogicValueSpy(oIEntityCpnt& publisher, int id, char const* name)
	: m_pSignal(publisher.GrabValueSignal(id)), m_sName(name ? name : "")
{
	if (m_pSignal)
		m_pSignal->Add(this, &oCLogicValueSpy::_On);
}

oCLogicValueSpy::~oCLogicValueSpy()
{
	if (m_pSignal)
		m_pSignal->Remove(this, &oCLogicValueSpy::_On);
}

void oCLogicValueSpy::_On(oCEntityValueUnion const& value)
{
	m_asValues.push_back(oLogicValueText(value));
	if (!m_sName.empty())
		oSEntityTrace::Add(m_sName + "=" + m_asValues.back());
}

std::string oCLogicValueSpy::Text() const
{
	std::string text;
	for (std::string const& value : m_asValues)
		text += (text.empty() ? "" : " ") + value;
	return text;
}

namespace
{
	class oCCountingTest : public oIEntityCpntTest
	{
	public:
		bool Test() const override
		{
			// Counted before the answer is worked out, so a test without settings, which answers
			// false, counts too.
			++oCCountingTestSettings::ms_uEvaluations;
			return m_pSettings && static_cast<oCCountingTestSettings const*>(m_pSettings)->m_bResult;
		}
	};
} // namespace

void oCCountingTestSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Counting Test"); }
oREGISTER_CLASS(oCCountingTestSettings)

oIEntityCpntTest* oCCountingTestSettings::NewEntityCpntTest(oCEntity& entity) const
{
	oCCountingTest* test = oNew<oCCountingTest>();
	test->Init(*this, entity);
	return test;
}

namespace
{
	// The hook is a plain function with no object argument, so _Draw finds its draws through this
	// pointer.
	oCLogicRandDraws* g_pRandDraws = nullptr;
}

oCLogicRandDraws::oCLogicRandDraws(std::vector<int> draws) : m_aiDraws(std::move(draws)), m_pPrevious(oSetRandHook(&oCLogicRandDraws::_Draw))
{
	g_pRandDraws = this;
}

oCLogicRandDraws::~oCLogicRandDraws()
{
	oSetRandHook(m_pPrevious);
	g_pRandDraws = nullptr;
}

int oCLogicRandDraws::_Draw()
{
	oCLogicRandDraws& d = *g_pRandDraws;
	// With draws 5 and 9 the calls answer 5, 9, 9. With no draws the size minus one wraps, but
	// that index goes unused because 0 is returned below.
	unsigned const i = d.m_uCalls < d.m_aiDraws.size() ? d.m_uCalls : unsigned(d.m_aiDraws.size() - 1);
	++d.m_uCalls;
	return d.m_aiDraws.empty() ? 0 : d.m_aiDraws[i];
}

// Tries seeds from 0 upwards and returns the smallest match; seed 0 starts the generator at
// 2531011, seed 1 at 2745024. r must be a value the generator can draw first, as the loop has no
// other exit.
unsigned oLogicSeedForFirstDraw(unsigned r)
{
	for (unsigned seed = 0;; ++seed)
	{
		oCRandom random(seed * 214013u + 2531011u);
		if (random.GetValue() == r)
			return seed;
	}
}
