#pragma once

// The quest engine's classes that the layers above hold by pointer or pass by reference: a level,
// its scenes, their views and objects, and the state streams they save to and load from. A header
// that only names them includes this; one that uses them includes their own headers.

namespace qe
{
class CLevel;
class CScene;
class CSceneView;
class CSceneObject;
class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CVideoObject;
class CStateReader;
class CStateWriter;
} // namespace qe
