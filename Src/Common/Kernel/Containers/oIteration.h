#pragma once
// The answer of an iteration callback: 0 goes on to the next item, any other
// value stops the walk.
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
