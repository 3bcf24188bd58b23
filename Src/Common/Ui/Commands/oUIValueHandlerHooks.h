#pragma once
// The start-up hooks of the editors' value UI handler families (basic,
// kernel and math types, colours, ramps, curves, enumerations, collections,
// variants, external values, render and particle settings, game-object
// references, ...). The families are not built here: every hook keeps its
// place in the priority-ordered start-up and shut-down sequence and does
// nothing when called.

// Priority 6000.
void _oCreateBasicUiHandlers(bool start);
void _oCreateCollectionUiHandlers(bool start);
void _oCreateColorRampUiHandler(bool start);
void _oCreateColorUiHandler(bool start);
void _oCreateCurveControlUiHandler(bool start);
void _oCreateCurveUiHandler(bool start);
void _oRegisterDefaultEnumValuesUiHandler(bool start);
void _oCreateExternalValueUiHandlers(bool start);
void _oCreateVec2RampUiHandler(bool start);
void _oCreateVariantUiHandlers(bool start);
void _oCreateKernelUiHandlers(bool start);
void _oCreateMathSpecificAccessUiHandlers(bool start);
// Priority 5000.
void _oCreateRootClassDefaultUiHandlers(bool start);
// Priority 3900.
void _oFlagSetUiHandler(bool start);
void _oGamePtrUiHandler(bool start);
void _oGoStateUiHandler(bool start);
void _oIRsSettingsGroupUiHandler(bool start);
void _oCreateExtentUnionUiHandlers(bool start);
void _oExternalValuesUiHandlers(bool start);
void _oCreateUniqueIdFieldsUiHandlers(bool start);
void _oCreateMathAdditionnalAccessUiHandlers(bool start);
void _oCreateEventTrackUiHandlers(bool start);
void _oCreateLine3dUiHandlers(bool start);
void _oVec3ValueComputeUiHandler(bool start);
void _oRenderUiHandlers(bool start);
void _oVisualEffectParticleUiHandler(bool start);
void _oParticleSettingUiHandler(bool start);
void _oC3dParticleEffectorSizeRampSettingsUiHandler(bool start);
void _oC3dParticleEffectorAlphaRampSettingsUiHandler(bool start);
void _oC3dParticleEffectorSubImageIndexSettingsUiHandler(bool start);
void _oShadowRenderSettingsUiHandler(bool start);
void _oParticleEmitterUiHandler(bool start);
void _oColorValueComputeUiHandler(bool start);
void _oLocalSentenceUiHandlers(bool start);
void _oSynchronizableUiHandler(bool start);
// Priority 0.
void _oClearValuesUiReflectionClipboard(bool start);
