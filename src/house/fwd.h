// Forward declarations of the house designer's classes.
#pragma once

class CCustomHouseState;
class CMultiMagicFloorObj;
class HouseDesignGrid;
struct DesignComponentRecord;
struct PreviewStateRecord;
