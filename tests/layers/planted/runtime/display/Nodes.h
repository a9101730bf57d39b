/*
 * Two empty classes, one derived from the other, to inherit from.
 */
#pragma once
class DisplayObject {};
class Graphic : public DisplayObject {};
