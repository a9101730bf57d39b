/*
 * Fetches a picture by address, decodes and shrinks it in a background job, then hangs it in the
 * target container as a bitmap of fixed size. The transport's answer goes into the job, and the
 * part the job returns calls loaded with the result. These closures own the loader, while it holds
 * target and frame weakly, so a picture whose target is gone meanwhile is dropped.
 */
#include "promo/utils/LoadThumb.h"

#include <stdexcept>

#include "promo/construct/Frame1.h"
#include "runtime/display/Bitmap.h"
#include "runtime/media/ImageCodec.h"
#include "runtime/time/BackgroundQueue.h"
#include "runtime/util/DebugLog.h"

namespace promo {

std::shared_ptr<LoadThumb> LoadThumb::load(const std::string& url,
                                           const std::shared_ptr<rt::Container>& target, bool bg,
                                           bool h, double size,
                                           const std::shared_ptr<Frame1>& frame) {
    auto self = std::make_shared<LoadThumb>();
    self->_clip = target;
    self->_bg = bg;
    self->_h = h;
    self->_size = size;
    self->_frame1 = frame;
    // This return comes before the transport check, so an empty address is only logged even when
    // nothing is connected; any other address then throws.
    if (url.empty()) {
        rt::trace("Error: no usable picture address");
        return self;
    }
    if (!hooks.transport) throw std::logic_error("no way to the pictures is connected");
    const int side = bg ? kMaxBackgroundSide : kMaxThumbSide;
    hooks.transport->get(url, Transport::Kind::Image, [self, side](const TransportAnswer& a) {
        if (!a.ok) return rt::trace("Error: " + a.error);
        // Disconnected meanwhile: the client is gone.
        if (!hooks.background) return;
        // The body is copied into the job because the answer is only borrowed for the callback,
        // while decoding may run after it returns.
        hooks.background->run([self, side, body = a.body](
                                  const std::atomic<bool>& stop) -> rt::BackgroundQueue::LoopPart {
            const auto* data = reinterpret_cast<const std::uint8_t*>(body.data());
            auto img = rt::ImageCodec::decode({data, body.size()},
                                              rt::DecodeLimits::outside(kMaxDecode, &stop));
            // Stays null when decoding fails or gives an empty picture; loaded is still called
            // then and logs it.
            std::shared_ptr<const rt::Image> fitted;
            if (img && !img->empty())
                fitted = std::make_shared<const rt::Image>(rt::ImageCodec::fitWithin(*img, side));
            return [self, fitted] { self->loaded(fitted); };
        });
    });
    return self;
}

void LoadThumb::loaded(std::shared_ptr<const rt::Image> image) {
    if (!image) return rt::trace("Error: the answer is not a PNG, JPEG or GIF picture");
    auto target = _clip.lock();
    if (!target) return;
    auto frame = _frame1.lock();
    // The banner is told before the bitmap joins the target, and not at all when no frame was
    // given or it is gone.
    if (frame && hooks.iconLoaded) hooks.iconLoaded(*frame);
    // The size is read first because the move on the next line empties the pointer.
    const double w = image->width(), h = image->height();
    auto bmp = std::make_shared<rt::Bitmap>(std::move(image), w, h);
    bmp->setSmoothing(true);
    if (_bg) {
        bmp->setWidth(_h ? 780 : 300);
        bmp->setHeight(_h ? 300 : 780);
    } else {
        bmp->setWidth(_size);
        bmp->setHeight(_size);
    }
    target->addChild(bmp);
}

}  // namespace promo
