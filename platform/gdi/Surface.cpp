/*
 * Keeps a window's pixels in a cairo image together with the region changed since it was last
 * taken. Drawing code paints and calls AddDamage under the mutex, releases it, then calls
 * NotifyDamage; the presenting side collects with TakeDamage. Resize and TakeDamage lock the mutex
 * themselves, so their caller must not hold it.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>

namespace {

cairo_surface_t* MakeImage(int width, int height)
{
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width), std::max(1, height));
}

} // namespace

Surface::Surface(int width, int height)
    : m_surface(MakeImage(width, height)), m_width(std::max(1, width)), m_height(std::max(1, height))
{
}

Surface::~Surface() { cairo_surface_destroy(m_surface); }

void Surface::AddDamage(const RECT& rect) { m_damage.Unite(rect); }

void Surface::Resize(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == m_width && height == m_height)
        return;
    cairo_surface_t* resized = MakeImage(width, height);
    cairo_t* cr = cairo_create(resized);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    // SOURCE also writes the area beyond the old image: growing from 100 to 150 wide leaves 50
    // black columns.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Pointers obtained from Cairo() end here and must be fetched again after a resize.
    cairo_surface_destroy(m_surface);
    m_surface = resized;
    m_width = width;
    m_height = height;
    m_damage.Unite(RECT{0, 0, width, height});
}

Region Surface::TakeDamage()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Region damage = std::move(m_damage);
    m_damage.Clear();
    return damage;
}

void Surface::SetDamageListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    m_listener = std::move(listener);
}

void Surface::NotifyDamage()
{
    std::function<void()> listener;
    {
        std::lock_guard<std::mutex> lock(m_listenerMutex);
        // Copied so that the call runs outside the lock and the listener may itself call
        // SetDamageListener.
        listener = m_listener;
    }
    if (listener)
        listener();
}
