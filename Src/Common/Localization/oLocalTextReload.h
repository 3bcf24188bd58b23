// Keeps an owner subscribed, once, to the reload events of the text it shows,
// so a language switch reaches it and a second registration adds nothing.
#pragma once

#include "Localization/oLocalText.h"

template <class T>
void oSubscribeTextReload(oCLocalText* text, oCLocalText*& subscribed, T* owner, void (T::*handler)(oCRscEvent&))
{
	if (text == nullptr || subscribed != nullptr)
		return;
	text->m_oEvents.Add(owner, handler);
	subscribed = text;
}

template <class T>
void oUnsubscribeTextReload(oCLocalText*& subscribed, T* owner, void (T::*handler)(oCRscEvent&))
{
	if (subscribed != nullptr)
		subscribed->m_oEvents.Remove(owner, handler);
	subscribed = nullptr;
}
