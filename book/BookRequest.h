#pragma once

#include "book/BookScope.h"
#include "book/PageGeometry.h"

// What the user asked the book for: which entries, in which form, on which paper.
struct BookRequest
{
    enum class Form { Pdf, Print, Html };

    BookScope scope;
    Form form = Form::Pdf;
    PaperSize paper = PaperSize::A4;
};
