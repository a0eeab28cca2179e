#pragma once

// How a layout's page is being drawn at the moment: printed, rendered to a
// picture, previewed as a template or rendered for the web, and whether drop
// shadows are drawn at all. The elements read it while they draw, to choose
// their caches and resolution.
class LayoutDrawingState
{
public:
    bool calendarPrinting() const { return m_calendarPrinting; }
    void setCalendarPrinting(bool printing) { m_calendarPrinting = printing; }
    bool exportingCalendarToImage() const { return m_exportingCalendarToImage; }
    void setExportingCalendarToImage(bool exporting) { m_exportingCalendarToImage = exporting; }

    // Template previews and web pages are drawn at a scale of their own.
    bool drawingToTemplate() const { return m_drawingToTemplate; }
    bool drawingToWeb() const { return m_drawingToWeb; }
    void setDrawingToTemplate(bool drawing, float scale);
    void setDrawingToWeb(bool drawing, float scale);
    float specialScalingAmount() const { return m_specialScaleAmount; }
    // The scale elements draw at: the special one while drawing a template
    // or a web page, else the page view's zoom (`scale` percent).
    float finalScalingAmount(double scale) const;

    // Drawn for the page view, not for paper, a picture file, a template or
    // the web: only then does what marks the screen alone (selection rings,
    // drag tints, the placeholder of an empty picture frame) go over the
    // elements.
    bool drawingForScreen() const
    {
        return !m_calendarPrinting && !m_exportingCalendarToImage && !m_drawingToTemplate && !m_drawingToWeb;
    }

    bool drawShadows() const { return m_drawShadows; }
    // A debugging switch.
    void toggleShadowDrawing();

private:
    bool m_calendarPrinting = false;
    bool m_exportingCalendarToImage = false;
    bool m_drawingToTemplate = false;
    bool m_drawingToWeb = false;
    float m_specialScaleAmount = 1;
    bool m_drawShadows = true;
};
