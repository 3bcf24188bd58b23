/*
 * Gives the sample objects of the serialization tests their save and load code. One Serialize body
 * serves both directions, so the order of its calls is the stored order. Fields that came with a
 * later class version are written on saving but read only if the stored minor version is high
 * enough. Destructors destroy what the owning pointers hold, and the registrations at namespace
 * scope make the classes known to reflection.
 */
#include "SerializationSamples.h"

#include "Serialization/oReflectionSerialization.h"

#include "Files/oStream.h"
#include "Serialization/oTextSerializer.h"

void oCSerTestLeaf::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
}

bool oCSerTestLeaf::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// The literal repeats the version set in StaticConstructor. On loading, the stream's version
	// for this class id is kept, so that a test can see what was stored.
	m_oLoadedVersion = s.IsSaving() ? oSClassInfo(1, 1) : s.GetLoadedClassInfo(c_uClassId);
	if (!s.Serialize(m_iA, "m_iA"))
		return false;
	if ((s.IsSaving() || m_oLoadedVersion.GetMinorVersion() >= 1) && !s.Serialize(m_sB, "m_sB"))
		return false;
	return true;
}

void oCSerTestNode::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
}

oCSerTestNode::~oCSerTestNode()
{
	// Links are left alone: m_pLink and m_pSelf may point into the same graph, and destroying them
	// here could free an object twice.
	for (oCSerTestNode* child : m_vpChildren)
		oISerializable::DestroyObject(child);
}

bool oCSerTestNode::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	oSClassInfo const v = s.IsSaving() ? oSClassInfo(1, 2) : s.GetLoadedClassInfo(c_uClassId);
	s.AddDebug("node");
	// Owning pointers come before the links, so that a failed read finds
	// every object it handed out owned by someone.
	if (!oSerializeOwnedPtrVector(s, m_vpChildren, "m_vpChildren"))
		return false;
	if (!s.Serialize(m_iValue, "m_iValue") || !s.Serialize(m_nShort, "m_nShort") || !s.Serialize(m_uValue, "m_uValue") ||
		!s.Serialize(m_llValue, "m_llValue") || !s.Serialize(m_ullValue, "m_ullValue") || !s.Serialize(m_fValue, "m_fValue"))
		return false;
	if ((s.IsSaving() || v.GetMinorVersion() >= 1) && !s.Serialize(m_fExtra, "m_fExtra"))
		return false;
	if (!s.Serialize(m_bFlag, "m_bFlag") || !s.Serialize(m_ucByte, "m_ucByte") || !s.Serialize(m_sName, "m_sName") ||
		!s.Serialize(m_wsText, "m_wsText") || !s.Serialize(m_auBlob, sizeof(m_auBlob), "m_auBlob"))
		return false;
	if ((s.IsSaving() || v.GetMinorVersion() >= 2) && !oSTSerialize<oCTVector<int>>::Serialize(s, m_viNumbers, "m_viNumbers"))
		return false;
	if (!s.Serialize(m_oLeaf, "m_oLeaf"))
		return false;
	return s.SerializeLink(m_pLink, "m_pLink") && s.SerializeLink(m_pSelf, nullptr) &&
		   oSTSerialize<oCVariant>::Serialize(s, m_oVariant, "m_oVariant");
}

void oCSerTestRenamed::StaticConstructor(oCMetaClass&) {}
void oCSerTestAbstract::StaticConstructor(oCMetaClass&) {}

oCTString<char> oCSerTestNested::ms_sInnerText;
void oCSerTestNested::StaticConstructor(oCMetaClass&) {}

bool oCSerTestNested::Serialize(oISerializer& s)
{
	if (!s.Serialize(m_iBefore, "m_iBefore"))
		return false;
	// Runs a second, complete load while the outer reader stands between two fields; m_iAfter,
	// read afterwards, comes out right only if the outer reader kept its place.
	if (!s.IsSaving() && ms_sInnerText.IsNotEmpty())
	{
		oCSerTestLeaf inner;
		oCMemoryTextStream memory;
		memory.SetText(ms_sInnerText);
		if (!oISerializable::LoadContentFromTextStream(inner, memory))
			return false;
		m_iInner = inner.m_iA;
	}
	return s.Serialize(m_iAfter, "m_iAfter");
}

void oCSerTestTyped::StaticConstructor(oCMetaClass&) {}
oCSerTestTyped::~oCSerTestTyped()
{
	oISerializable::DestroyObject(m_pNode);
}

void oCSerTestDeep::StaticConstructor(oCMetaClass&) {}
oCSerTestDeep::~oCSerTestDeep()
{
	// Runs this destructor again for the next level, so a chain is torn down by recursion.
	oDelete(m_pInner);
}

bool oCSerTestDeep::Serialize(oISerializer& s)
{
	bool has = m_pInner != nullptr;
	if (!s.Serialize(m_iDepth, "m_iDepth") || !s.Serialize(has, "has"))
		return false;
	// Loading has replaced the flag with the stored one. An existing level is reused, and a stored
	// false ends the recursion without removing a level already there.
	if (has && !m_pInner)
		m_pInner = oNew<oCSerTestDeep>();
	return !has || s.Serialize(*m_pInner, "m_oInner");
}

oREGISTER_CLASS(oCSerTestLeaf)
oREGISTER_CLASS(oCSerTestNode)
oREGISTER_CLASS(oCSerTestRenamed)
oREGISTER_CLASS(oCSerTestAbstract)
oREGISTER_CLASS(oCSerTestNested)
oREGISTER_CLASS(oCSerTestTyped)
oREGISTER_CLASS(oCSerTestDeep)


void oCSerTestHolder::StaticConstructor(oCMetaClass&)
{}
oCSerTestHolder::~oCSerTestHolder()
{
	oISerializable::DestroyObject(m_pLeaf);
	oISerializable::DestroyObject(m_pAny);
}
oREGISTER_CLASS(oCSerTestHolder)

void oCSerTestApi::StaticConstructor(oCMetaClass&)
{}
oREGISTER_CLASS(oCSerTestApi)

void oCSerTestKinds::StaticConstructor(oCMetaClass&)
{}
oCSerTestKinds::~oCSerTestKinds()
{
	oISerializable::DestroyObject(m_pOwned);
}

// With m_pOwned and m_pFirst on A and m_pSecond on B, this destroys B and leaves A to the
// destructor. Call it while the object still lives, since it compares with m_pOwned.
void oCSerTestKinds::ReleasePlain()
{
	if (m_pFirst != m_pOwned)
		oISerializable::DestroyObject(m_pFirst);
	if (m_pSecond != m_pOwned && m_pSecond != m_pFirst)
		oISerializable::DestroyObject(m_pSecond);
	m_pFirst = m_pSecond = nullptr;
}
oREGISTER_CLASS(oCSerTestKinds)

void oCSerTestEmpty::StaticConstructor(oCMetaClass&)
{}
oREGISTER_CLASS(oCSerTestEmpty)
