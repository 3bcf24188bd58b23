#pragma once
// The answer of an iteration callback: 0 goes on to the next item, any other
// value stops the walk. A walk over a tree answers oRecursiveIteration: 0
// descends into the item, 1 skips its subtree, any other value stops.
//
//     registry.IterateCreatableClasses(oCTCall1<oIMetaClass const&, oIteration::EType>(this, &oCMenu::AddClass));

struct oIteration
{
	enum EType : int
	{
		Continue = 0,
		Stop = 1,
	};
};

struct oRecursiveIteration
{
	enum EType
	{
		Continue = 0,
		SkipChildren = 1,
		Stop = 2,
	};
};
